#include "clock.h"

#include <QTimer>

namespace ui {

namespace {

class QtCountdown final : public Countdown {
public:
    explicit QtCountdown(std::function<void()> onExpiry)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onExpiry));
    }
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<Countdown> QtClock::createCountdown(std::function<void()> onExpiry)
{
    return std::make_unique<QtCountdown>(std::move(onExpiry));
}

} // namespace ui

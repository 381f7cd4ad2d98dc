// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

// The kernel lets a sleeping event loop wake up to 0.1 % late (up to 100 ms),
// so a plain repeating timer comes about 60 ms late on every minute, and a
// chain of them drifts. This countdown keeps its own deadline: it sleeps
// until a little before it, then for the short remainder, and counts the
// next wait from the deadline rather than from the late wake-up.
class QtCountdown final : public Countdown {
public:
    explicit QtCountdown(std::function<void()> onExpiry) : onExpiry_(std::move(onExpiry))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { wakeUp(); });
    }

    void start(int milliseconds) override
    {
        interval_ = milliseconds;
        deadline_ = QDeadlineTimer(std::chrono::milliseconds(milliseconds), Qt::PreciseTimer);
        sleepUntilDeadline();
    }

    void stop() override { timer_.stop(); }

private:
    void sleepUntilDeadline()
    {
        const qint64 remaining = std::max<qint64>(deadline_.remainingTime(), 0);
        const qint64 margin = std::min<qint64>(remaining / 500 + 1, 120);
        timer_.start(std::chrono::milliseconds(remaining > 2 * margin ? remaining - margin : remaining));
    }

    void wakeUp()
    {
        if (deadline_.remainingTime() > 0) {
            sleepUntilDeadline();
            return;
        }
        deadline_ += interval_;
        sleepUntilDeadline();
        onExpiry_();  // may stop or restart this countdown
    }

    std::function<void()> onExpiry_;
    QTimer timer_;
    QDeadlineTimer deadline_;
    int interval_ = 0;
};

} // namespace

std::unique_ptr<Countdown> QtClock::createCountdown(std::function<void()> onExpiry)
{
    return std::make_unique<QtCountdown>(std::move(onExpiry));
}

} // namespace ui

#include "desktop.h"

#if ARDENVUE_X11
#include "x11_desktop.h"
#endif

#include <QGuiApplication>
#include <QWidget>
#include <memory>

namespace desktop {

namespace {

// Qt's portable calls: the raise that comes with every showing is all a
// window can ask for.
class PortableDesktop final : public Desktop {
public:
    void keepInFront(QWidget &) override {}
    void stopKeepingInFront(QWidget &) override {}
    void bringForward(QWidget &window) override
    {
        window.raise();
        window.activateWindow();
    }
};

std::unique_ptr<Desktop> desktopForPlatform()
{
#if ARDENVUE_X11
    if (QGuiApplication::platformName() == QLatin1StringView("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11Desktop>(x11->connection());
    }
#endif
    return std::make_unique<PortableDesktop>();
}

} // namespace

Desktop &current()
{
    static const std::unique_ptr<Desktop> instance = desktopForPlatform();
    return *instance;
}

} // namespace desktop

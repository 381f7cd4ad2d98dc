#include "desktop.h"

#if ARDENVUE_X11
#include "x11_desktop.h"
#endif
#if ARDENVUE_WAYLAND
#include "wayland/overlay_desktop.h"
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
    FrontMeans frontMeans() override { return FrontMeans::KeptAbove; }
    void keepInFront(QWidget &) override {}
    void stopKeepingInFront(QWidget &) override {}
    void bringForward(QWidget &window) override
    {
        window.raise();
        window.activateWindow();
    }
};

std::unique_ptr<Desktop> windowSystemDesktop()
{
#if ARDENVUE_X11
    if (QGuiApplication::platformName() == QLatin1StringView("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11Desktop>(x11->connection());
    }
#endif
    return std::make_unique<PortableDesktop>();
}

std::unique_ptr<Desktop> desktopForPlatform()
{
#if ARDENVUE_WAYLAND
    // A Wayland session, whether Qt speaks Wayland or X11 through XWayland.
    const QString platform = QGuiApplication::platformName();
    const bool onScreen = platform == QLatin1StringView("xcb") || platform.startsWith(QLatin1StringView("wayland"));
    if (onScreen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::make_unique<wayland::OverlayDesktop>(windowSystemDesktop());
#endif
    return windowSystemDesktop();
}

} // namespace

namespace {
Desktop *replacement = nullptr;
}

Desktop &current()
{
    if (replacement)
        return *replacement;
    static const std::unique_ptr<Desktop> instance = desktopForPlatform();
    return *instance;
}

void replaceCurrent(Desktop *desktop)
{
    replacement = desktop;
}

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"

#if ARDENVUE_X11
#include "x11_desktop.h"
#endif
#if ARDENVUE_WAYLAND
#include "wayland/wayland_desktop.h"
#endif

#include "monitor_choice.h"
#include "window_showing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <vector>

namespace desktop {

namespace {

// The primary screen first, so that it wins where the choice finds no reason
// to prefer another.
QList<QScreen *> screensPrimaryFirst()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    // An index of 0 needs no move and -1 means the primary screen is not in the list; both leave
    // the order alone. With the primary last, A, B, P becomes P, A, B.
    if (const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen()); primary > 0)
        screens.move(primary, 0);
    return screens;
}

// A negative index stands for no choice and gives null. The index must come from a monitor list
// built in the order of `screens`, as there is no upper check.
QScreen *screenAt(const QList<QScreen *> &screens, int index)
{
    return index >= 0 ? screens[index] : nullptr;
}

// Qt keeps a screen's top-left corner where the window system has it and
// scales only its size.
QRect nativeGeometry(const QScreen &screen)
{
    const QRect geometry = screen.geometry();
    // At a ratio of 2, a screen of 1920x1080 at (3840, 0) becomes 3840x2160, still at (3840, 0).
    return {geometry.topLeft(), (QSizeF(geometry.size()) * screen.devicePixelRatio()).toSize()};
}

// Qt's portable calls: the raise that comes with every showing is all a
// window can ask for.
class RaisedByQt final : public FrontMeans {
public:
    const char *name() const override { return "raised by Qt"; }
    void keepInFront(QWidget &) override {}
    void stopKeepingInFront(QWidget &) override {}
};

class PortableDesktop final : public Desktop {
public:
    FrontMeans &frontMeans() override { return raised_; }
    FrontMeans &ownWindowMeans() override { return raised_; }
    void bringForward(QWidget &window) override
    {
        window.raise();
        window.activateWindow();
    }

private:
    RaisedByQt raised_;
};

std::unique_ptr<Desktop> windowSystemDesktop()
{
#if ARDENVUE_X11
    if (QGuiApplication::platformName() == QLatin1StringView("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11Desktop>(*x11);
    }
#endif
    // Also reached under xcb when Qt hands out no X11 interface, so the result is never null.
    return std::make_unique<PortableDesktop>();
}

std::unique_ptr<Desktop> desktopForPlatform()
{
#if ARDENVUE_WAYLAND
    // A Wayland session, whether Qt speaks Wayland or X11 through XWayland.
    const QString platform = QGuiApplication::platformName();
    const bool onScreen = platform == QLatin1StringView("xcb") || platform.startsWith(QLatin1StringView("wayland"));
    // The Wayland desktop wraps the one for Qt's own platform: X11Desktop under XWayland, else the
    // portable one.
    if (onScreen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::make_unique<wayland::WaylandDesktop>(windowSystemDesktop());
#endif
    return windowSystemDesktop();
}

} // namespace

// The derived part does not exist yet when *this is passed, so WindowShowing's constructor must
// not call the desktop's virtual methods.
Desktop::Desktop() : showing_(std::make_unique<WindowShowing>(*this)) {}

// Defined here because unique_ptr needs the complete WindowShowing to delete it. The derived
// desktop is already gone by then.
Desktop::~Desktop() = default;

void Desktop::show(QWidget &window, const Wish &wish)
{
    showing_->show(window, wish);
}

void Desktop::hide(QWidget &window)
{
    showing_->hide(window);
}

void Desktop::hidden(QWidget &window, bool byWindowSystem)
{
    showing_->hidden(window, byWindowSystem);
}

void Desktop::moveKeptWindows(const std::function<FrontMeans *(QWidget &, FrontMeans &)> &means)
{
    showing_->moveKeptWindows(means);
}

std::optional<QMargins> Desktop::frameMargins(QWidget &window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    // QRect's right() is left + width - 1, but the 1 cancels out in the difference. A frame from x
    // 100, 800 wide, around a client from x 104, 792 wide, gives 899 - 895 = 4 on the right.
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QScreen *Desktop::screenWhereTheUserWorks()
{
    return screenAtPointer();
}

QScreen *Desktop::screenAtPointer()
{
    const QList<QScreen *> screens = screensPrimaryFirst();
    std::vector<QRect> monitors;
    for (const QScreen *screen : screens)
        monitors.push_back(screen->geometry());
    // The pointer and the geometries are both in Qt's coordinates, so nothing is scaled.
    return screenAt(screens, monitorAtPointer(monitors, QCursor::pos()));
}

QScreen *Desktop::screenFromNativePixels(std::optional<QRect> focusedWindow, QPoint pointer)
{
    const QList<QScreen *> screens = screensPrimaryFirst();
    std::vector<QRect> monitors;
    for (const QScreen *screen : screens)
        monitors.push_back(nativeGeometry(*screen));
    // Here the window and pointer come in native pixels, so the monitors are converted to match.
    return screenAt(screens, monitorWhereTheUserWorks(monitors, focusedWindow, pointer));
}

namespace {
Desktop *replacement = nullptr;
}

Desktop &current()
{
    // Checked first, so a replacement set before the first call keeps the session's desktop from
    // being built. That one is built once, on first use, and needs the QGuiApplication to exist,
    // since the platform name decides its type.
    if (replacement)
        return *replacement;
    static const std::unique_ptr<Desktop> instance = desktopForPlatform();
    return *instance;
}

void replaceCurrent(Desktop *desktop)
{
    // Only the pointer is kept: the caller owns the desktop and must pass null before destroying
    // it.
    replacement = desktop;
}

} // namespace desktop

#pragma once
// What windows ask of the desktop beyond Qt's portable calls. Whatever speaks
// to one window system directly stays behind this seam; elsewhere Qt's
// portable calls do what they can.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QScreen;
class QWidget;

namespace desktop {

// How a window that must reach the user without taking the focus is put on
// the screen, chosen from what the window system offers at run time.
enum class FrontMeans {
    // The window system's own window, kept above the others.
    KeptAbove,
    // The same, but where it would open maximized it takes the work area's
    // size, fixed, instead: the compositor lifts no maximized window above a
    // full-screen one, nor lets one of fixed size be maximized.
    FixedWorkArea,
    // Shown to Qt alone (Qt::WA_DontShowOnScreen); the desktop shows its
    // contents in a layer above every window, where a window that would open
    // maximized fills the work area.
    Overlay,
};

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual FrontMeans frontMeans() = 0;

    // The window has just been shown to reach the user: keep it above every
    // other window while it shows, a focused full-screen one included, and
    // leave the keyboard focus where it is wherever the window manager allows.
    virtual void keepInFront(QWidget &window) = 0;
    // The window hides: give back whatever keeping it in front borrowed.
    virtual void stopKeepingInFront(QWidget &window) = 0;

    // The window, hidden, is about to stop being minimized, which on some
    // window systems already puts it on the screen: it must come as shown.
    virtual void beforeUnminimizingHidden(QWidget &) {}

    // The frame the window system puts around the window, known before the
    // window first shows where the window manager tells it on request; none
    // where it has not told it (yet). By default, what Qt knows of it.
    virtual std::optional<QMargins> frameMargins(QWidget &window);
    // Tells `stated` each frame the window manager states for the window from
    // now on, until it is called again with none: a frame told late, or told
    // anew once the window is framed. With it, where the window stands on the
    // screen for the user to move it; none while the window manager is still
    // taking it in and may put it anywhere. By default nothing is told.
    using FrameStated = std::function<void(const QMargins &frame, std::optional<QPoint> standsAt)>;
    virtual void followFrame(QWidget &, FrameStated /*stated*/) {}

    // The user has asked for the window from outside it (a second start): bring
    // it forward with the focus, as a click on it would.
    virtual void bringForward(QWidget &window) = 0;

    // The monitor where the user works, for the windows that come to the user
    // unasked: the one holding the focused window, else the pointer. Qt sees
    // no other program's focus, so by default it is the pointer's. Null leaves
    // the window where the window system puts it.
    virtual QScreen *screenWhereTheUserWorks();
    // The monitor holding the pointer, or the one nearest to it, for the
    // windows the user opens.
    virtual QScreen *screenAtPointer();

protected:
    // The screen where the user works, from the focused window's rectangle and
    // the pointer in the window system's own pixels.
    static QScreen *screenFromNativePixels(std::optional<QRect> focusedWindow, QPoint pointer);
};

// The desktop of the window system the application runs on.
Desktop &current();

// For tests: a desktop of their own in place of the session's, until null
// hands it back.
void replaceCurrent(Desktop *replacement);

} // namespace desktop

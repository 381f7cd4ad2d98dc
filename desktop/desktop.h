#pragma once
// What windows ask of the desktop: a form says what it wants (shown in front,
// centred or maximized, on the monitor where the user works; hidden) and the
// desktop does it however its window system needs. Whatever speaks to one
// window system directly stays behind this seam; elsewhere Qt's portable
// calls do what they can.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_means.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QScreen;
class QWidget;

namespace desktop {

class WindowShowing;

// What a window wants of each showing, from its design.
struct Wish {
    // It comes to the user unasked: kept in front of every other window
    // without taking the focus, on the monitor where the user works at every
    // showing. Otherwise it is brought to the front and activated, and comes
    // up on the monitor with the pointer at its first showing.
    bool inFront = false;
    // Kept in front, yet an ordinary framed window at its first showing.
    bool ordinaryAtFirstShowing = false;
    bool centred = false;    // else where the window system puts it
    bool maximized = false;  // at the first showing; later showings come as the user left it
};

class Desktop {
public:
    Desktop();
    virtual ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // Shows the window as it wishes, un-minimized, and brings it to the front.
    // The first showing places it as designed; later showings keep what the
    // user made of it, but for a window kept in front, which comes to the
    // monitor where the user works.
    void show(QWidget &window, const Wish &wish);
    // Hides the window and keeps its state, maximized or not, for the next showing.
    void hide(QWidget &window);
    // The window has hidden, by our hand or, `byWindowSystem`, minimized by
    // the window system.
    void hidden(QWidget &window, bool byWindowSystem);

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

    // How a window that must reach the user without taking the focus is kept
    // in front, chosen from what the session offers now.
    virtual FrontMeans &frontMeans() = 0;
    // The window system's own window, kept above as well as it allows.
    virtual FrontMeans &ownWindowMeans() = 0;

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

protected:
    // The screen where the user works, from the focused window's rectangle and
    // the pointer in the window system's own pixels.
    static QScreen *screenFromNativePixels(std::optional<QRect> focusedWindow, QPoint pointer);
    // The windows kept in front now by what the session offered, each shown
    // again by `means` where it is kept by another: Qt shows a window on
    // screen or to itself alone only from a hidden state. A window shown as
    // an ordinary one stays as it is.
    void moveKeptWindows(const std::function<FrontMeans *(QWidget &window, FrontMeans &keptBy)> &means);

private:
    std::unique_ptr<WindowShowing> showing_;
};

// The desktop of the window system the application runs on.
Desktop &current();

// For tests: a desktop of their own in place of the session's, until null
// hands it back.
void replaceCurrent(Desktop *replacement);

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_showing.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace desktop {

namespace {

// The whole window, frame included, at the centre of the area.
void centreWhole(QWidget &window, const QRect &area, const QMargins &frame)
{
    QRect whole = window.geometry().marginsAdded(frame);
    whole.moveCenter(area.center());
    window.setGeometry(whole.marginsRemoved(frame));
}

} // namespace

WindowShowing::Shown &WindowShowing::record(QWidget &window, const Wish &wish)
{
    const auto [it, added] = shown_.try_emplace(&window, Shown{.wish = wish, .maximizedWhenHidden = wish.maximized});
    if (added) {
        connect(&window, &QObject::destroyed, this, [this, &window] { shown_.erase(&window); });
        if (wish.inFront)
            connect(qGuiApp, &QGuiApplication::screenRemoved, &window, [this, &window] { leaveRemovedMonitor(window); });
    }
    it->second.wish = wish;
    return it->second;
}

void WindowShowing::show(QWidget &window, const Wish &wish)
{
    Shown &shown = record(window, wish);
    const bool firstShowing = !shown.shownBefore;
    shown.shownBefore = true;
    shown.ordinary = !wish.inFront || (wish.ordinaryAtFirstShowing && firstShowing);
    shown.means = shown.ordinary ? &desktop_.ownWindowMeans() : &desktop_.frontMeans();
    if (window.isHidden())
        showHidden(window, shown, firstShowing);
    else if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    if (!wish.inFront) {
        window.activateWindow();
        return;
    }
    shown.kept = true;
    shown.means->keepInFront(window);
}

void WindowShowing::showHidden(QWidget &window, Shown &shown, bool firstShowing)
{
    window.setAttribute(Qt::WA_DontShowOnScreen, shown.means->showsContentsItself());
    // A window minimized when it was hidden comes back as it was before,
    // restored or maximized. A window manager forgets the maximized state
    // of a withdrawn window, while Qt still believes it: state it afresh,
    // once the restored window stands where it is to be maximized.
    if (window.isMinimized())
        desktop_.beforeUnminimizingHidden(window);
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    placeOnMonitor(window, shown, firstShowing);
    if (shown.wish.maximized && shown.means->takesWorkAreaInsteadOfMaximized())
        takeWorkArea(window, shown);
    if (shown.maximizedWhenHidden)
        window.showMaximized();
    else
        window.show();
}

void WindowShowing::takeWorkArea(QWidget &window, Shown &shown)
{
    const QScreen *screen = desktop_.screenWhereTheUserWorks();
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Some window systems tell the frame once the window exists; an X11 window
    // manager only once it has framed the window, so there the first showing
    // is a frame's height too tall, its title bar kept within the work area.
    window.winId();
    const QSize frame = window.frameGeometry().size() - window.size();
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    shown.maximizedWhenHidden = false;
    window.setFixedSize(area.size() - frame);
    window.move(area.topLeft());
}

// The cycle windows come to the user unasked: on every showing they go to
// the monitor where the user works, unless they already stand on it, where
// they keep the place the user left them in. A window the user opens comes
// up on the monitor with the pointer: centred, or, where the system places
// it, maximized there. A means that shows the contents itself places them.
void WindowShowing::placeOnMonitor(QWidget &window, const Shown &shown, bool firstShowing)
{
    const Wish &wish = shown.wish;
    if ((!wish.centred && !wish.maximized) || shown.means->showsContentsItself())
        return;
    if (!firstShowing && !wish.inFront)
        return;
    const QScreen *screen = wish.inFront ? desktop_.screenWhereTheUserWorks() : desktop_.screenAtPointer();
    if (!screen || (!firstShowing && screen->geometry().contains(window.frameGeometry().center())))
        return;
    if (!wish.centred && screen == window.screen())
        return;
    // The whole window is centred, frame included, and the window itself
    // placed within it: a window manager puts a frame where it is told only
    // once it has framed the window. Where it tells the frame only then, or
    // otherwise than it said, the window is centred again, unless the user
    // has moved it meanwhile.
    const QRect area = screen->availableGeometry();
    const QMargins frame = desktop_.frameMargins(window).value_or(QMargins());
    centreWhole(window, area, frame);
    if (wish.centred && !shown.maximizedWhenHidden) {
        const auto recentre = [&window, area, used = frame, placed = window.geometry().topLeft()](
                                  const QMargins &told, std::optional<QPoint> standsAt) mutable {
            if (told == used || (standsAt && *standsAt != placed) || window.isMaximized())
                return;
            centreWhole(window, area, used = told);
            placed = window.geometry().topLeft();
        };
        desktop_.followFrame(window, recentre);
    }
}

// A monitor taken away while the window shows on it: it comes to one that
// remains, maximized again if it was. A means that shows the contents itself
// moves them itself.
void WindowShowing::leaveRemovedMonitor(QWidget &window)
{
    const auto it = shown_.find(&window);
    const QPoint centre = window.frameGeometry().center();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onAMonitor = std::any_of(screens.begin(), screens.end(),
                                        [&](const QScreen *screen) { return screen->geometry().contains(centre); });
    if (it == shown_.end() || !window.isVisible() || onAMonitor || it->second.means->showsContentsItself())
        return;
    Shown &shown = it->second;
    const bool maximized = window.isMaximized();
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    placeOnMonitor(window, shown, false);
    if (shown.wish.maximized && shown.means->takesWorkAreaInsteadOfMaximized())
        takeWorkArea(window, shown);
    else if (maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowShowing::hide(QWidget &window)
{
    const auto it = shown_.find(&window);
    if (it != shown_.end() && window.isVisible())
        it->second.maximizedWhenHidden = window.isMaximized();
    window.hide();
}

void WindowShowing::hidden(QWidget &window, bool byWindowSystem)
{
    // Not when the window system hides it (minimized, or mutter 48 taking
    // it first as minimized): its frame still counts when it comes back.
    if (!byWindowSystem)
        desktop_.followFrame(window, {});
    const auto it = shown_.find(&window);
    if (it == shown_.end() || !it->second.wish.inFront)
        return;
    it->second.kept = false;
    it->second.means->stopKeepingInFront(window);
}

// A window shown as an ordinary one stays so: the main window at start-up,
// whose close button ends the program, is shown before any compositor can
// have answered.
void WindowShowing::moveKeptWindows(const std::function<FrontMeans *(QWidget &, FrontMeans &)> &means)
{
    const auto movable = [](const Shown &shown) { return shown.kept && !shown.ordinary; };
    std::vector<QPointer<QWidget>> kept;
    for (const auto &[window, shown] : shown_) {
        if (movable(shown))
            kept.emplace_back(window);
    }
    for (const QPointer<QWidget> &window : kept) {
        const auto it = window ? shown_.find(window) : shown_.end();
        if (it == shown_.end() || !movable(it->second))
            continue;
        FrontMeans *target = means(*window, *it->second.means);
        if (target && target != it->second.means)
            showAgain(*window, it->second, *target);
    }
}

// Qt shows a window on screen or to itself alone only from a hidden state.
void WindowShowing::showAgain(QWidget &window, Shown &shown, FrontMeans &means)
{
    const Qt::WindowStates state = window.windowState();
    window.hide();
    shown.means = &means;
    window.setAttribute(Qt::WA_DontShowOnScreen, means.showsContentsItself());
    window.setWindowState(state);
    window.show();
    shown.kept = true;
    means.keepInFront(window);
}

} // namespace desktop

#pragma once
// One means of keeping a window in front of the user's work, a focused
// full-screen window included, leaving the keyboard focus where it is
// wherever the window system allows. Which one a window gets, from what the
// session offers, is the table in front_means_choice.cpp.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

class QWidget;

namespace desktop {

class FrontMeans {
public:
    virtual ~FrontMeans() = default;

    // What it is, for the log.
    virtual const char *name() const = 0;
    // The window is shown to Qt alone (Qt::WA_DontShowOnScreen) and the means
    // shows its contents where the window system chooses: nothing to place.
    virtual bool showsContentsItself() const { return false; }
    // A window that would open maximized takes the work area's size, fixed,
    // instead: the window system lifts no maximized window above a full-screen
    // one, nor lets one of fixed size be maximized.
    virtual bool takesWorkAreaInsteadOfMaximized() const { return false; }

    // The window has just been shown: keep it above every other window while
    // it shows.
    virtual void keepInFront(QWidget &window) = 0;
    // The window hides: give back whatever keeping it in front borrowed.
    virtual void stopKeepingInFront(QWidget &window) = 0;
};

} // namespace desktop

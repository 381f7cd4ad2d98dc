#pragma once
// What a cycle window does to stay in front of the user's work, decided from
// what the window manager reports; the window system's side carries it out.
//
// Window managers stack a focused full-screen window above "stay on top"
// windows, but keep a window that is transient for it above it. So the
// window follows a focused full-screen window as its transient, and keeps the
// keyboard focus where it is. Only where that does not lift it does it borrow
// the focus, which it hands back when it hides.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>

namespace desktop {

using NativeWindow = std::uint32_t;

// The desktop as the window manager reports it, seen from one of our windows.
struct Surroundings {
    NativeWindow active = 0;        // the focused window of another program; 0 when ours or none
    bool activeIsFullScreen = false;
    bool fullScreenAbove = false;   // a full-screen window of another program is stacked above ours
};

enum class FrontStep {
    Nothing,
    FollowFullScreen,  // become transient for the active full-screen window
    BorrowFocus,       // take the focus: a window manager lowers an unfocused full-screen window
};

class FrontKeeping {
public:
    // The window has just shown, or the desktop has changed while it shows.
    FrontStep observe(const Surroundings &now);
    // A moment after showing or following: whether the gentle means worked.
    FrontStep check(const Surroundings &now);
    // The window hides: the window the focus goes back to, or 0 when it was never borrowed.
    NativeWindow release();

    NativeWindow following() const { return following_; }

private:
    NativeWindow focusOwner_ = 0;  // the user's window that had the focus
    NativeWindow following_ = 0;
    bool borrowed_ = false;
};

} // namespace desktop

#pragma once
// A window of the user's own work on the X display, full-screen or ordinary:
// it takes the focus as a user's click would, and records the keys it gets.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rect.h"
#include "window_watch.h"

#include <optional>
#include <string>

namespace harness {

class UserWindow {
public:
    enum class Kind { Ordinary, FullScreen };

    // Without a place of its own the window manager places it; painted in
    // `colour` (0xRRGGBB on a 24-bit screen).
    UserWindow(const std::string &display, Kind kind, std::optional<Rect> place = std::nullopt,
               unsigned long colour = 0x336699);
    ~UserWindow();
    UserWindow(const UserWindow &) = delete;
    UserWindow &operator=(const UserWindow &) = delete;

    WindowId id() const { return window_; }
    // Asks the window manager for the focus, as a click on the window would.
    void activate();
    // The keys that reached this window, as key symbol names ("a", "Escape").
    const std::string &keysReceived();

private:
    Display *x_;
    WindowId window_ = 0;
    std::string keys_;
};

// Types keys as the user does, into whichever window has the focus.
bool typeKeys(const std::string &display, const std::vector<std::string> &keys);

} // namespace harness

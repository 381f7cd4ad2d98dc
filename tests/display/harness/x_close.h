#pragma once
// Closing an X window as the user does, whatever the window manager: it
// sends the window's program the request that a close button or key sends.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_watch.h"

#include <string>

namespace harness {

// WM_DELETE_WINDOW, which the program answers by closing the window. Not
// every XWayland window manager takes _NET_CLOSE_WINDOW (sway's does not).
bool askToClose(const std::string &display, WindowId window);

} // namespace harness

#pragma once
// The mouse as a user moves and clicks it: xdotool, through the X server's test extension.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_watch.h"

#include <string>

namespace harness {

// Clicks the left button at (x, y) pixels from the window's top-left corner;
// whatever window lies on top there receives the click.
bool click(const std::string &display, WindowId window, int x, int y);

// Moves the pointer to (x, y) pixels on the screen.
bool movePointer(const std::string &display, int x, int y);

} // namespace harness

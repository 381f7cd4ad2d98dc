#pragma once
// What the X11 desktop and its means of keeping windows in front both ask of
// the X server.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_keeping.h"

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace desktop {

// A property's 32-bit values, none where it is unset or of another format.
std::vector<std::uint32_t> propertyValues(xcb_connection_t *connection, NativeWindow window, std::uint32_t property,
                                          std::uint32_t type);

// A window of this program's own.
bool isOurs(NativeWindow window);

// Asks the window manager to activate the window, on the user's behalf.
void requestActivation(xcb_connection_t *connection, NativeWindow root, std::uint32_t activeWindowAtom,
                       NativeWindow window);

} // namespace desktop

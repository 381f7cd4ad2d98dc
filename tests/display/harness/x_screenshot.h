#pragma once
// A picture of an X server's whole screen, as a person would see it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

namespace harness {

// Saves the screen of `display` as a PNG file. ImageMagick's import takes
// seconds over a nested compositor's window, longer than a notice shows;
// this takes milliseconds.
bool saveXScreen(const std::string &display, const std::string &path);

} // namespace harness

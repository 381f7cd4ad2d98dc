#pragma once
// Monitors on a virtual X server, as `xrandr --setmonitor` and `--delmonitor`
// make them: RandR 1.5 monitors that split its one screen, which programs and
// window managers see as separate monitors. Xvfb must run with -noreset, or
// they vanish when its last client leaves.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rect.h"

#include <string>
#include <vector>

namespace harness {

struct MonitorArea {
    std::string name;
    Rect area;
};

// Splits the screen into these monitors. The first is the primary one and takes
// over the screen's own output, so the monitor that spanned the whole screen
// goes away; the others have no output of their own. False if the server
// refused, or lacks RandR 1.5.
bool splitIntoMonitors(const std::string &display, const std::vector<MonitorArea> &monitors);

// Takes a monitor away, as unplugging it would.
bool removeMonitor(const std::string &display, const std::string &name);

} // namespace harness

#pragma once
// Memory with the windows open and after closing them again, the program
// driven from outside through the welcome window's buttons as a user would.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs.h"

#include <string>
#include <vector>

namespace bench {

struct WindowsMemory {
    bool cycleWindowsLoaded = false;  // the notice and break windows had shown
    std::vector<std::string> opened;  // the windows the buttons opened
    double before = 0;                // MiB: PSS before the first opening
    std::vector<double> open, closed; // MiB: PSS with them open, and closed again, per round
    std::string failure;              // what stopped the measurement, if anything did
};

WindowsMemory measureWindowsMemory(const Programs &programs, int rounds);

} // namespace bench

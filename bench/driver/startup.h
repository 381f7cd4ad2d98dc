#pragma once
// Start-up: from starting the program to its main window mapped on the X
// server, for the program and the baseline in turn.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "programs.h"

#include <vector>

namespace bench {

struct StartUpTimes {
    std::vector<double> ours, baseline;  // milliseconds, one per run
};

StartUpTimes measureStartUp(const Programs &programs, int runs);

} // namespace bench

#pragma once
// One run of the program beside the baseline, each on its own X server:
// memory after start, idle cost over the first minutes of the work period,
// and the moments the program's stages act, seen from outside.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_stats.h"
#include "programs.h"

#include <vector>

namespace bench {

struct SessionFigures {
    double pssOurs = 0, pssBaseline = 0;  // MiB, 15 s after start
    double ussOurs = 0, ussBaseline = 0;  // MiB, at the same moments
    double idleSeconds = 0;
    CpuUse idleOurs, idleBaseline;
    double shownToHiddenMs = 0;            // main window mapped to unmapped
    std::vector<double> readAfterPrevious; // ms: first read after the unmap, then read after read
    std::vector<double> readSinceHidden;   // ms: each read after the unmap
};

// `reads`: how many of the work steps' settings reads to time (one a minute).
SessionFigures runSession(const Programs &programs, int reads);

} // namespace bench

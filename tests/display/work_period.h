#pragma once
// The program's clock hurried through the work period from outside, and
// slowed shortly before the notice, so that the cycle's windows can be
// watched at a pace the window manager, the watch and a screenshot keep up
// with.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_copy.h"
#include "program_time.h"
#include "window_watch.h"

#include <chrono>
#include <functional>

constexpr double kWorkSpeed = 100;
// The clock slows down this many program seconds before the notice is due.
constexpr double kSlowDownBefore = 8;
// On a busy machine each of the work period's steps fires a little late, and
// at the work speed that adds up: the notice is waited for this many program
// seconds longer.
constexpr double kLateAtMost = 120;

// Once the main window has hidden at the start of the cycle that began at
// program second `cycleStart`, runs the program's clock at the work speed,
// wakes the program to look at its timers again (`wake`, false if it could
// not be woken), and waits (`wait`) until shortly before the notice, where
// the clock goes on at `watchingSpeed`. False if the program was not woken.
inline bool hurryThroughWorkPeriod(harness::ProgramTime &time, double watchingSpeed, const std::function<bool()> &wake,
                                   const std::function<void(std::chrono::milliseconds)> &wait, double cycleStart = 0)
{
    wait(time.realTimeUntil(cycleStart + kMainHides + 0.5));
    time.setSpeed(kWorkSpeed);
    if (!wake())
        return false;
    time.easeInto(cycleStart + kNoticeShows - kSlowDownBefore, wait);
    time.setSpeed(watchingSpeed);
    return true;
}

// The same for a program on the watch's X display, which a nudge there
// wakes; the watch takes in the windows' events meanwhile.
inline void hurryThroughWorkPeriod(harness::ProgramTime &time, double watchingSpeed, harness::WindowWatch &watch)
{
    hurryThroughWorkPeriod(
        time, watchingSpeed,
        [&] {
            watch.nudge();
            return true;
        },
        [&](std::chrono::milliseconds wait) { watch.waitUntil([] { return false; }, wait); });
}

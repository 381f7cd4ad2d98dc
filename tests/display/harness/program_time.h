#pragma once
// The program's clock, sped up and slowed down from outside with libfaketime,
// whose control file it reads afresh at every look at the time. Each change
// of speed keeps the program's time continuous: it only runs faster or slower
// from then on, so its timers neither jump nor stall.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <string>
#include <vector>

namespace harness {

class ProgramTime {
public:
    // libfaketime's library, and a folder for the control file.
    ProgramTime(std::string library, const std::string &folder, double speed);

    static bool available(const std::string &library);

    // What the program needs in its environment.
    std::vector<std::string> environment() const;
    // When the program was started: its time counts from there.
    void startedAt(Clock::time_point start) { start_ = start; }

    // The program's seconds since it started.
    double now() const;
    void setSpeed(double speed);
    // The real time until the program's clock reads `seconds`, at the speed in force.
    std::chrono::milliseconds realTimeUntil(double seconds) const;

private:
    void write() const;

    std::string library_;
    std::string controlFile_;
    double speed_;
    double offset_ = 0;  // the program's seconds when the real clock reads its start
    Clock::time_point start_ = Clock::now();
};

} // namespace harness

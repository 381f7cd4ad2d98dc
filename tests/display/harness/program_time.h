// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's clock, sped up and slowed down from outside with libfaketime,
// whose control file it reads afresh at every look at the time. Each change
// of speed keeps the program's time continuous: it only runs faster or slower
// from then on, so its timers neither jump nor stall.
//
// libfaketime reckons its speed from its own start inside the program, which
// comes a while after the fork (longer on a busy machine); a library preloaded
// beside it notes that moment, and the changes of speed are reckoned from it.
#include "child_process.h"

#include <functional>
#include <optional>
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
    // Waits through `wait` until the program's clock reads `seconds`, slowing
    // to a tenth of a fast speed well before: a wake-up that comes late on a
    // busy machine then overshoots by little of the program's time.
    void easeInto(double seconds, const std::function<void(std::chrono::milliseconds)> &wait);

private:
    void write() const;
    // Real seconds from the start to libfaketime's own start, once the program
    // noted it; waited for if `needed`, taken as 0 if it never comes.
    double clockOrigin(bool needed) const;
    double realSeconds(Clock::time_point at) const;

    std::string library_;
    std::string controlFile_;
    std::string originFile_;
    double speed_;
    double offset_ = 0;  // seconds added to libfaketime's reckoning
    Clock::time_point start_ = Clock::now();
    mutable std::optional<double> origin_;
};

} // namespace harness

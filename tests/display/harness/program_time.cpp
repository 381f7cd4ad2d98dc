// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_time.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace harness {

ProgramTime::ProgramTime(std::string library, const std::string &folder, double speed)
    : library_(std::move(library)), controlFile_(folder + "/faketime"), speed_(speed)
{
    write();
}

bool ProgramTime::available(const std::string &library)
{
    return access(library.c_str(), R_OK) == 0;
}

std::vector<std::string> ProgramTime::environment() const
{
    return {"LD_PRELOAD=" + library_, "FAKETIME_TIMESTAMP_FILE=" + controlFile_, "FAKETIME_NO_CACHE=1"};
}

double ProgramTime::now() const
{
    return offset_ + millisecondsBetween(start_, Clock::now()) / 1000 * speed_;
}

void ProgramTime::setSpeed(double speed)
{
    const double real = millisecondsBetween(start_, Clock::now()) / 1000;
    offset_ = offset_ + real * speed_ - real * speed;
    speed_ = speed;
    write();
}

std::chrono::milliseconds ProgramTime::realTimeUntil(double seconds) const
{
    const double left = (seconds - now()) / speed_;
    return std::chrono::milliseconds(left > 0 ? static_cast<long>(left * 1000) : 0);
}

void ProgramTime::write() const
{
    // Written whole, then renamed: the program never reads half a line.
    const std::string temporary = controlFile_ + ".new";
    {
        std::ofstream file(temporary);
        char line[64];
        std::snprintf(line, sizeof line, "%+.3f x%g\n", offset_, speed_);
        file << line;
    }
    std::rename(temporary.c_str(), controlFile_.c_str());
}

} // namespace harness

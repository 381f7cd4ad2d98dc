// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_time.h"

#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace harness {

// Steers a preloaded fake clock through a control file and works out from outside what the
// program's clock reads. write() publishes offset_ and speed_, and now() applies the same two
// values to real time, so the file and the fields must change together. Both reckonings hang on
// start_ and on origin_, which is kept once read, so startedAt() belongs before the first call
// that reads the origin.
ProgramTime::ProgramTime(std::string library, const std::string &folder, double speed)
    : library_(std::move(library)), controlFile_(folder + "/faketime"), originFile_(folder + "/clock-origin"),
      speed_(speed)
{
    write();
}

bool ProgramTime::available(const std::string &library)
{
    return access(library.c_str(), R_OK) == 0 && access(ARDENVUE_CLOCK_ORIGIN_LIBRARY, R_OK) == 0;
}

std::vector<std::string> ProgramTime::environment() const
{
    return {"LD_PRELOAD=" ARDENVUE_CLOCK_ORIGIN_LIBRARY " " + library_, "ARDENVUE_CLOCK_ORIGIN_FILE=" + originFile_,
            "FAKETIME_TIMESTAMP_FILE=" + controlFile_, "FAKETIME_NO_CACHE=1"};
}

// libfaketime shows the program origin + (real - origin) * speed + offset,
// counted here in seconds from the start.
double ProgramTime::now() const
{
    // At the speed it started with, the origin makes no difference.
    const double origin = clockOrigin(speed_ != 1);
    return origin + (realSeconds(Clock::now()) - origin) * speed_ + offset_;
}

void ProgramTime::setSpeed(double speed)
{
    const double origin = clockOrigin(true);
    // Makes up for the new slope at this instant, so it needs the old speed_. With origin 2, real
    // time 12 and speed 10 going to 1, the clock read 2 + 10 * 10 = 102; the offset grows by 10 *
    // 9 = 90, and 2 + 10 * 1 + 90 is 102 again.
    offset_ += (realSeconds(Clock::now()) - origin) * (speed_ - speed);
    speed_ = speed;
    write();
}

std::chrono::milliseconds ProgramTime::realTimeUntil(double seconds) const
{
    const double left = (seconds - now()) / speed_;
    return std::chrono::milliseconds(left > 0 ? static_cast<long>(left * 1000) : 0);
}

void ProgramTime::easeInto(double seconds, const std::function<void(std::chrono::milliseconds)> &wait)
{
    constexpr double kEasedSpeed = 10, kEasedFor = 100;
    // From 0 to a target of 1000 at speed 50, the first wait is 900 / 50 = 18 s and the second, at
    // speed 10, 100 / 10 = 10 s. The lower speed stays in force afterwards.
    if (speed_ > kEasedSpeed && now() < seconds - kEasedFor) {
        wait(realTimeUntil(seconds - kEasedFor));
        setSpeed(kEasedSpeed);
    }
    wait(realTimeUntil(seconds));
}

double ProgramTime::clockOrigin(bool needed) const
{
    using namespace std::chrono_literals;
    if (origin_)
        return *origin_;
    // At most 1000 naps of 10 ms, so a caller can block for about ten seconds. A failed read below
    // is not kept: the next call tries again.
    for (int i = 0; needed && i < 1000 && access(originFile_.c_str(), R_OK) != 0; ++i)
        std::this_thread::sleep_for(10ms);
    std::ifstream file(originFile_);
    long long seconds = 0;
    long nanoseconds = 0;
    if (!(file >> seconds >> nanoseconds))
        return 0;  // as if at the fork
    const Clock::time_point noted{std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(seconds)
                                                                              + std::chrono::nanoseconds(nanoseconds))};
    origin_ = realSeconds(noted);
    return *origin_;
}

double ProgramTime::realSeconds(Clock::time_point at) const
{
    return millisecondsBetween(start_, at) / 1000;
}

void ProgramTime::write() const
{
    // Written whole, then renamed: the program never reads half a line.
    const std::string temporary = controlFile_ + ".new";
    {
        std::ofstream file(temporary);
        char line[64];
        // An offset of 90 at speed 10 is written as +90.000 x10.
        std::snprintf(line, sizeof line, "%+.3f x%g\n", offset_, speed_);
        file << line;
    }
    std::rename(temporary.c_str(), controlFile_.c_str());
}

} // namespace harness

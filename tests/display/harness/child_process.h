#pragma once
// A program started for a test or a benchmark, on a given X display, and
// ended with its owner: nothing it starts outlives the run.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

using Clock = std::chrono::steady_clock;

// Milliseconds from one moment to another.
inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments{};    // the program first
        std::string display{};                   // empty: none
        std::string workingDirectory{};          // empty: this one
        std::vector<std::string> environment{};  // NAME=value, added to ours
        int inheritedFd = -1;                    // kept open across exec
        bool quiet = true;                       // standard output and error to /dev/null
        // Leads a session of its own, so that stop() also ends what it
        // started: the bus a dbus-run-session starts, a compositor's XWayland.
        bool ownSession = false;
    };

    explicit ChildProcess(const Options &options);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    // Taken just before the program was started.
    Clock::time_point startedAt() const { return startedAt_; }

    bool isRunning();
    // Waits for it to end by itself; its exit status.
    int waitForExit();
    // Asks it to end, then forces it; waits until it has.
    void stop();

private:
    pid_t pid_ = -1;
    bool ownSession_ = false;
    bool reaped_ = false;
    int status_ = 0;  // as waitpid gives it, once reaped
    Clock::time_point startedAt_;
};

// Whether a program of this name is on the PATH.
bool onPath(const std::string &program);

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program started for a test or a benchmark, on a given X display, in an
// environment of the harness's own making rather than the caller's, and ended
// with its owner: nothing it starts outlives the run.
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
        std::vector<std::string> environment{};  // NAME=value, over baseEnvironment()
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
    // How it stands, for a failure's message: "runs", "ended with status 1",
    // "ended by signal 11".
    std::string state();
    // Waits for it to end by itself; its exit status.
    int waitForExit();
    // Asks it to end, then forces it; waits until it has.
    void stop();

private:
    void endAll();

    pid_t pid_ = -1;
    bool stopped_ = false;
    bool ownSession_ = false;
    bool reaped_ = false;
    int status_ = 0;  // as waitpid gives it, once reaped
    Clock::time_point startedAt_;
};

// What every program started here has in its environment, whatever the
// caller's holds; the options add to it.
std::vector<std::string> baseEnvironment();

// A session bus address that reaches nothing: libdbus then neither uses the
// caller's bus nor launches one of its own (it would with none set and
// dbus-launch installed). A path beside the test that nothing makes.
std::string noSessionBus();

// Whether a program of this name is on the PATH.
bool onPath(const std::string &program);

} // namespace harness

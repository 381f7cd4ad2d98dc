// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace harness {

ChildProcess::ChildProcess(const Options &options)
{
    std::vector<char *> argv;
    for (const std::string &argument : options.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    ownSession_ = options.ownSession;
    startedAt_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Dies with the harness, so that a killed test leaves nothing behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (options.ownSession)
            setsid();
        if (options.quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (options.inheritedFd >= 0)
            fcntl(options.inheritedFd, F_SETFD, 0);
        if (!options.display.empty()) {
            setenv("DISPLAY", options.display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        for (const std::string &variable : options.environment)
            putenv(const_cast<char *>(variable.c_str()));
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::isRunning()
{
    if (reaped_)
        return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

int ChildProcess::waitForExit()
{
    if (!reaped_ && waitpid(pid_, &status_, 0) == pid_)
        reaped_ = true;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::stop()
{
    // The leader of a session may end before what it started.
    const pid_t target = ownSession_ ? -pid_ : pid_;
    const auto anyLeft = [&] { return ownSession_ ? (isRunning() || kill(target, 0) == 0) : isRunning(); };
    if (!anyLeft())
        return;
    kill(target, SIGTERM);
    for (int i = 0; i < 200 && anyLeft(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (anyLeft()) {
        kill(target, SIGKILL);
        if (!reaped_)
            waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
}

bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

} // namespace harness

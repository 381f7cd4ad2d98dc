// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include "leftover_guard.h"
#include "process_tree.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace harness {

namespace {

// The sessions of those still running: what was adopted from them is theirs.
std::vector<pid_t> &liveSessions()
{
    static std::vector<pid_t> sessions;
    return sessions;
}
int liveCount = 0;

// The program's single copy finds its place in /run/user/<uid>, else in the
// home the account names, whatever the environment says. As root, a test and
// all it starts get a /run/user of their own, in a mount namespace made before
// any thread, so that no other test's copy is found there and nothing is left
// behind. Where the kernel refuses, the machine's own is used. In a chroot
// "/" is no mount of its own, but /run may be, and only the mount that holds
// /run/user must keep the new one from reaching other namespaces.
__attribute__((constructor)) void useOwnRunUser()
{
    const auto makePrivate = [](const char *mountPoint) {
        return mount(nullptr, mountPoint, nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    };
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
        return;
    const bool rootPrivate = makePrivate("/");
    if (rootPrivate || makePrivate("/run")) {
        mkdir("/run/user", 0755);
        if (mount("tmpfs", "/run/user", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0)
            mkdir("/run/user/0", 0700);
    }
    // Shared memory open to every user, as a running system has it: sway
    // makes its buffers there, as nobody where the test runs as root. A
    // chroot given this machine's /dev by a plain bind has the bare folder
    // below this machine's own mount instead, root's alone.
    struct stat shm {};
    if (stat("/dev/shm", &shm) == 0 && (shm.st_mode & 01777) != 01777 && (rootPrivate || makePrivate("/dev")))
        mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777");
}

// An X server or a compositor that serves XWayland ended by force leaves its
// display's lock and socket, which name its process: gone with it.
void removeXLocksOf(const std::vector<pid_t> &ended)
{
    std::error_code failed;
    for (const auto &entry : std::filesystem::directory_iterator("/tmp", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".X", 0) != 0 || name.size() < 8 || name.substr(name.size() - 5) != "-lock")
            continue;
        std::ifstream file(entry.path());
        pid_t owner = 0;
        if (!(file >> owner) || std::find(ended.begin(), ended.end(), owner) == ended.end() || kill(owner, 0) == 0)
            continue;
        std::filesystem::remove(entry.path(), failed);
        std::filesystem::remove("/tmp/.X11-unix/X" + name.substr(2, name.size() - 7), failed);
    }
}

// libfaketime shares its clock with a process's children through a
// semaphore and a memory segment named after the process, which it removes
// only when the process exits normally: the programs the tests end leave them.
void removeClockSegmentsOf(const std::vector<pid_t> &ended)
{
    std::error_code failed;
    for (const pid_t pid : ended) {
        if (kill(pid, 0) == 0)
            continue;
        std::filesystem::remove("/dev/shm/faketime_shm_" + std::to_string(pid), failed);
        std::filesystem::remove("/dev/shm/sem.faketime_sem_" + std::to_string(pid), failed);
    }
}

} // namespace

// PATH, HOME, USER, LOGNAME, TMPDIR and XDG_CACHE_HOME as ours, a fixed
// language, no session bus, and the mark of what this test started. Mesa
// takes the home its shader cache goes in from the account, not from HOME,
// wherever XDG_CACHE_HOME names none.
std::vector<std::string> baseEnvironment()
{
    std::vector<std::string> environment{"LANG=C.UTF-8", "DBUS_SESSION_BUS_ADDRESS=" + noSessionBus(), guardMark()};
    for (const char *name : {"PATH", "HOME", "USER", "LOGNAME", "TMPDIR", "XDG_CACHE_HOME"}) {
        if (const char *value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

ChildProcess::ChildProcess(const Options &options)
{
    adoptOrphans();
    std::vector<std::string> environment = baseEnvironment();
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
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
        // Ends with the harness, and may clear its locks and sockets as it goes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (options.ownSession)
            setsid();
        if (options.quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (options.inheritedFd >= 0)
            fcntl(options.inheritedFd, F_SETFD, 0);
        static char *nothing[] = {nullptr};
        environ = nothing;
        if (!options.display.empty()) {
            setenv("DISPLAY", options.display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        for (const std::string &variable : environment)
            putenv(const_cast<char *>(variable.c_str()));
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ++liveCount;
    if (ownSession_)
        liveSessions().push_back(pid_);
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

std::string ChildProcess::state()
{
    if (isRunning())
        return "runs";
    if (WIFSIGNALED(status_))
        return "ended by signal " + std::to_string(WTERMSIG(status_));
    return "ended with status " + std::to_string(WEXITSTATUS(status_));
}

int ChildProcess::waitForExit()
{
    if (!reaped_ && waitpid(pid_, &status_, 0) == pid_)
        reaped_ = true;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::stop()
{
    if (!stopped_) {
        stopped_ = true;
        endAll();
        --liveCount;
        auto &sessions = liveSessions();
        sessions.erase(std::remove(sessions.begin(), sessions.end(), pid_), sessions.end());
        // Whatever was handed to the harness from a session now ended, or
        // from anything once nothing of the test's runs.
        endProcesses(adoptedOutside(liveCount == 0 ? std::vector<pid_t>{} : sessions));
    }
}

void ChildProcess::endAll()
{
    // What it started ends with it, wherever it went: its session, a daemon's
    // own session below it; found before it ends and hands them over. Once
    // reaped, its number may be another's; a session's is not reused while
    // any of it runs.
    std::vector<pid_t> others = reaped_ ? std::vector<pid_t>{} : descendantsOf(pid_);
    if (ownSession_) {
        for (const pid_t pid : processesOfSession(pid_)) {
            if (pid != pid_ && std::find(others.begin(), others.end(), pid) == others.end())
                others.push_back(pid);
        }
    }
    const pid_t target = ownSession_ ? -pid_ : pid_;
    const auto anyLeft = [&] { return ownSession_ ? (isRunning() || kill(target, 0) == 0) : isRunning(); };
    std::vector<pid_t> ended = others;
    ended.push_back(pid_);
    if (!anyLeft()) {
        endProcesses(others);
        removeXLocksOf(ended);
        removeClockSegmentsOf(ended);
        return;
    }
    kill(target, SIGTERM);
    // Generous: on a busy machine an X server that is forced leaves its lock and socket behind.
    for (int i = 0; i < 1000 && anyLeft(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (anyLeft()) {
        kill(target, SIGKILL);
        if (!reaped_)
            waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    endProcesses(others);
    removeXLocksOf(ended);
    removeClockSegmentsOf(ended);
}

std::string noSessionBus()
{
    char here[4096];
    const std::string folder = getcwd(here, sizeof here) ? here : "/nonexistent";
    return "unix:path=" + folder + "/no-session-bus-" + std::to_string(getpid());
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

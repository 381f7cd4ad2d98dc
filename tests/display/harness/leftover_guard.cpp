// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftover_guard.h"

#include "process_tree.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

namespace {

// Set before the guard is forked; the guard's own number is another.
pid_t testPid = 0;

// Named as TemporaryUser names the one a test makes.
std::string temporaryUserName()
{
    return "ardvtest" + std::to_string(testPid);
}

int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    ::remove(path);
    return 0;
}

void removeUser(const std::string &name)
{
    const passwd *account = getpwnam(name.c_str());
    if (!account)
        return;
    endProcesses(processesOfUser(account->pw_uid));
    for (int tries = 0; tries < 50; ++tries) {
        const pid_t child = fork();
        if (child == 0) {
            execlp("userdel", "userdel", name.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 10)
            return;
        usleep(100000);  // another test is changing the user database
    }
}

[[noreturn]] void guard(int testEnded, const std::string &folder)
{
    // Out of the test's session and terminal, so that Ctrl-C or a killed
    // process group leaves it standing.
    setsid();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_IGN);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        dup2(null, fd);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != testEnded)
            close(fd);
    }
    char byte;
    while (read(testEnded, &byte, 1) != 0 && errno == EINTR) {
    }
    endProcesses(processesWithEnvironment(guardMark()));
    removeUser(temporaryUserName());
    nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    _exit(0);
}

// Before main and any thread: the test's temporary files go to a folder of
// its own, which every user may enter (homes are not), and a guard waits for
// the test to end, however it ends, to clear what it left.
__attribute__((constructor)) void startGuard()
{
    char pattern[] = "/tmp/ardenvue-test-XXXXXX";
    int testEnded[2];
    if (!mkdtemp(pattern) || chmod(pattern, 0755) != 0 || pipe2(testEnded, O_CLOEXEC) != 0)
        return;
    const std::string folder = pattern;
    testPid = getpid();
    setenv("TMPDIR", pattern, 1);
    // Twice forked, so that it is no child of the test's, which ends its
    // children when it exits.
    const pid_t child = fork();
    if (child == 0) {
        close(testEnded[1]);
        if (fork() == 0)
            guard(testEnded[0], folder);
        _exit(0);
    }
    close(testEnded[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
}

} // namespace

std::string guardMark()
{
    return "ARDENVUE_TEST_GUARD=" + std::to_string(testPid);
}

} // namespace harness

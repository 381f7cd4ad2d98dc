// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftover_guard.h"

#include "process_tree.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace harness {

namespace {

// Set before the guard is forked; the guard's own number is another.
pid_t testPid = 0;

// The test's temporary folder, which the guard clears. Made on first use: the
// guard starts before the file's own globals are made.
std::string &guardFolder()
{
    static std::string folder;
    return folder;
}

std::string sessionKeysFile(const std::string &folder)
{
    return folder + "/running-copy-sessions";
}

// Where the program keeps its running copy: the user's /run/user folder,
// else a folder of its own in the account's home.
std::vector<std::string> runningCopyPlaces(std::vector<std::string> &inHome)
{
    std::vector<std::string> places{"/run/user/" + std::to_string(geteuid())};
    const passwd *account = getpwuid(geteuid());
    DIR *home = account && account->pw_dir ? opendir(account->pw_dir) : nullptr;
    while (const dirent *entry = home ? readdir(home) : nullptr) {
        if (std::string(entry->d_name).rfind(".ardenvue-", 0) == 0)
            inHome.push_back(std::string(account->pw_dir) + "/" + entry->d_name);
    }
    if (home)
        closedir(home);
    places.insert(places.end(), inHome.begin(), inHome.end());
    return places;
}

// Each session's lock and socket that no live copy holds, then the home's
// folder once empty.
void forgetRunningCopies(const std::string &folder)
{
    std::ifstream sessions(sessionKeysFile(folder));
    std::vector<std::string> inHome;
    const std::vector<std::string> places = runningCopyPlaces(inHome);
    for (std::string key; std::getline(sessions, key);) {
        for (const std::string &place : places) {
            const std::string stem = place + "/ardenvue-" + key;
            const int lock = open((stem + ".lock").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
                close(lock);
                continue;
            }
            ::remove((stem + ".lock").c_str());
            ::remove((stem + ".socket").c_str());
            if (lock >= 0)
                close(lock);
        }
    }
    // A session bus a program started there leaves its empty folders.
    for (const std::string &place : inHome) {
        for (const char *folder : {"/dbus-1/services", "/dbus-1", ""})
            rmdir((place + folder).c_str());
    }
}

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
    forgetRunningCopies(folder);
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
    guardFolder() = folder;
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

void forgetRunningCopyAtEnd(const std::string &sessionKey)
{
    if (!guardFolder().empty())
        std::ofstream(sessionKeysFile(guardFolder()), std::ios::app) << sessionKey << '\n';
}

void forgetRunningCopyOfDisplayAtEnd(const std::string &display)
{
    // As the program names it: "x" and the display's number.
    const std::size_t colon = display.find(':');
    std::string key = "x";
    for (std::size_t i = colon == std::string::npos ? display.size() : colon + 1;
         i < display.size() && display[i] >= '0' && display[i] <= '9'; ++i)
        key.push_back(display[i]);
    forgetRunningCopyAtEnd(key);
}

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_tree.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace harness {

namespace {

// Finds processes through /proc and ends them. processTable() takes a snapshot that the finders
// filter by ancestry, session, user or environment, and the resulting lists can go to
// endProcesses(), which asks first and then kills. adoptOrphans() ties these together at exit: it
// makes orphaned descendants children of this process, so that a walk down from it still reaches
// them. A snapshot ages at once, so a listed process may already be gone.
struct Entry {
    pid_t pid;
    pid_t parent;
    pid_t session;
    char state;
};

std::vector<Entry> processTable()
{
    std::vector<Entry> table;
    DIR *proc = opendir("/proc");
    if (!proc)
        return table;
    while (const dirent *item = readdir(proc)) {
        // Entries that are not processes, such as "self", convert to 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atol(item->d_name));
        if (pid <= 0)
            continue;
        std::ifstream file("/proc/" + std::string(item->d_name) + "/stat");
        std::string line;
        // The process may have ended since its folder was listed.
        if (!std::getline(file, line))
            continue;
        // The command name may hold spaces and parentheses; the fields follow its last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 1));
        Entry entry{pid, 0, 0, '?'};
        pid_t group = 0;
        // The group is read only to get to the session behind it: " S 1 42 40" gives state S,
        // parent 1 and session 40.
        if (fields >> entry.state >> entry.parent >> group >> entry.session)
            table.push_back(entry);
    }
    closedir(proc);
    return table;
}

bool alive(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    const auto close = line.rfind(')');
    // The state letter stands two places after the bracket. A zombie counts as ended, since it
    // only awaits its parent and no signal can change it.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

void reapIfOurs(pid_t pid)
{
    // For a process that is not our child this fails and changes nothing. For one that is, it
    // takes the exit status, which no later wait can then get.
    waitpid(pid, nullptr, WNOHANG);
}

void endEverythingLeft()
{
    endProcesses(descendantsOf(getpid()));
}

} // namespace

void adoptOrphans()
{
    // A static's initializer runs once, so repeated calls register one exit handler.
    static const bool done = [] {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::atexit(endEverythingLeft);
        return true;
    }();
    (void)done;
}

std::vector<pid_t> descendantsOf(pid_t pid)
{
    const std::vector<Entry> table = processTable();
    std::vector<pid_t> found{pid};
    // The list grows while it is walked, hence an index and not iterators. If 10 started 11 and 11
    // started 12, it goes {10}, {10, 11}, {10, 11, 12}, and the root is dropped at the end.
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const Entry &entry : table) {
            if (entry.parent == found[i] && std::find(found.begin(), found.end(), entry.pid) == found.end())
                found.push_back(entry.pid);
        }
    }
    found.erase(found.begin());
    return found;
}

std::vector<pid_t> processesOfSession(pid_t session)
{
    std::vector<pid_t> found;
    for (const Entry &entry : processTable()) {
        if (entry.session == session)
            found.push_back(entry.pid);
    }
    return found;
}

std::vector<pid_t> processesOfUser(uid_t uid)
{
    std::vector<pid_t> found;
    for (const Entry &entry : processTable()) {
        std::ifstream file("/proc/" + std::to_string(entry.pid) + "/status");
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            std::string key;
            long real = -1;
            // The first number on the "Uid:" line is the real user; lines whose second field is no
            // number fail to parse and are passed over.
            if (fields >> key >> real && key == "Uid:") {
                if (real == static_cast<long>(uid))
                    found.push_back(entry.pid);
                break;
            }
        }
    }
    return found;
}

std::vector<pid_t> processesWithEnvironment(const std::string &entry)
{
    std::vector<pid_t> found;
    for (const Entry &process : processTable()) {
        // A caller that carries the mark itself must not end up in its own list.
        if (process.pid == getpid())
            continue;
        std::ifstream file("/proc/" + std::to_string(process.pid) + "/environ", std::ios::binary);
        std::string variable;
        while (std::getline(file, variable, '\0')) {
            if (variable == entry) {
                found.push_back(process.pid);
                break;
            }
        }
    }
    return found;
}

std::vector<pid_t> adoptedOutside(const std::vector<pid_t> &liveSessions)
{
    const pid_t self = getpid(), ownSession = getsid(0);
    std::vector<pid_t> found;
    for (const Entry &entry : processTable()) {
        // Picks direct children in a session that is neither this process's own nor one the caller
        // lists as live.
        if (entry.parent == self && entry.session != ownSession
            && std::find(liveSessions.begin(), liveSessions.end(), entry.session) == liveSessions.end())
            found.push_back(entry.pid);
    }
    return found;
}

void endProcesses(const std::vector<pid_t> &pids)
{
    using namespace std::chrono_literals;
    for (const pid_t pid : pids)
        kill(pid, SIGTERM);
    const auto anyAlive = [&] {
        for (const pid_t pid : pids)
            reapIfOurs(pid);
        return std::any_of(pids.begin(), pids.end(), alive);
    };
    // Up to 200 waits of 10 ms, about two seconds, cut short once all have ended; the wait after
    // SIGKILL has the same limit.
    for (int i = 0; i < 200 && anyAlive(); ++i)
        std::this_thread::sleep_for(10ms);
    for (const pid_t pid : pids) {
        if (alive(pid))
            kill(pid, SIGKILL);
    }
    for (int i = 0; i < 200 && anyAlive(); ++i)
        std::this_thread::sleep_for(10ms);
}

} // namespace harness

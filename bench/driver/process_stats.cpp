// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_stats.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace bench {

namespace {

// Reads a process's costs out of its /proc text files. The memory figures come from single named
// lines of smaps_rollup, while a CPU snapshot walks the task folder and keeps one entry per
// thread. The counters are running totals, so a cost over a period takes two snapshots and the
// subtraction operator.
std::string procPath(pid_t pid)
{
    return "/proc/" + std::to_string(pid);
}

// The value of a "Name:   value" line.
long field(const std::string &file, const std::string &name)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The colon keeps "Pss" from matching "Pss_Anon". stol() skips the blanks and stops at the
        // unit, so "Pss:   2048 kB" gives 2048, which pssMegabytes() turns into 2.0.
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    }
    // A file that cannot be opened ends up here too and counts as 0.
    return 0;
}

} // namespace

double pssMegabytes(pid_t pid)
{
    return field(procPath(pid) + "/smaps_rollup", "Pss") / 1024.0;
}

double ussMegabytes(pid_t pid)
{
    const std::string rollup = procPath(pid) + "/smaps_rollup";
    return (field(rollup, "Private_Clean") + field(rollup, "Private_Dirty")) / 1024.0;
}

CpuSnapshot cpuSnapshot(pid_t pid)
{
    CpuSnapshot snapshot;
    const std::string tasks = procPath(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return snapshot;
    const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        CpuUse &use = snapshot.threads[std::stoi(entry->d_name)];
        use.threads = 1;
        use.switches = field(task + "/status", "voluntary_ctxt_switches")
            + field(task + "/status", "nonvoluntary_ctxt_switches");
        std::ifstream schedstat(task + "/schedstat");
        double nanoseconds = 0;
        schedstat >> nanoseconds;
        use.scheduledMs = nanoseconds / 1e6;
        // utime and stime are fields 14 and 15; the name in field 2 may hold blanks.
        std::ifstream statFile(task + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // The thread's name may itself hold a ")", so the last one is sought; two characters on,
        // field 3 begins.
        std::istringstream rest(stat.substr(stat.rfind(')') + 2));
        std::string skipped;
        // Drops the eleven fields 3 to 13, which leaves utime next in line.
        for (int i = 3; i < 14; ++i)
            rest >> skipped;
        double utime = 0, stime = 0;
        rest >> utime >> stime;
        use.ticksMs = (utime + stime) * msPerTick;
    }
    closedir(dir);
    return snapshot;
}

CpuUse operator-(const CpuSnapshot &later, const CpuSnapshot &earlier)
{
    CpuUse used;
    for (const auto &[id, now] : later.threads) {
        const auto before = earlier.threads.find(id);
        // A thread missing from the earlier snapshot began in between, so its counters are taken
        // from zero.
        const CpuUse start = before == earlier.threads.end() ? CpuUse{} : before->second;
        used.scheduledMs += now.scheduledMs - start.scheduledMs;
        used.ticksMs += now.ticksMs - start.ticksMs;
        used.switches += now.switches - start.switches;
        ++used.threads;
    }
    return used;
}

} // namespace bench

#pragma once
// What a running process costs, read from /proc: memory, and the CPU time and
// context switches of all its threads, not only the main one.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <map>
#include <sys/types.h>

namespace bench {

// Proportional set size: private memory plus its share of what it shares.
double pssMegabytes(pid_t pid);
// Unique set size: the memory that is the process's alone, whoever else runs.
double ussMegabytes(pid_t pid);

struct CpuUse {
    double scheduledMs = 0;  // time on a CPU, to the nanosecond (schedstat)
    double ticksMs = 0;      // utime + stime, in clock ticks
    long switches = 0;       // voluntary + involuntary context switches
    long threads = 0;
};

// Every thread's counters at one moment, by thread id.
struct CpuSnapshot {
    std::map<int, CpuUse> threads;
};
CpuSnapshot cpuSnapshot(pid_t pid);

// What the threads used between two snapshots: those that lived through both
// and those that began in between (a thread that ended takes its counts along).
CpuUse operator-(const CpuSnapshot &later, const CpuSnapshot &earlier);

} // namespace bench

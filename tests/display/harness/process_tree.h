// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processes a test started, found through the kernel's process table
// wherever they went: a daemon that called setsid() and forked again is no
// longer in the group of the program that started it, but, with the test as
// its subreaper, it becomes the test's own child when its parent ends.
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

// Makes this process the one orphans of its descendants are handed to, and
// ends every descendant still running when it exits. Called once; idempotent.
void adoptOrphans();

// Every descendant of `pid`, not `pid` itself, parents before children.
std::vector<pid_t> descendantsOf(pid_t pid);
// Every process of this session, and of this real user.
std::vector<pid_t> processesOfSession(pid_t session);
std::vector<pid_t> processesOfUser(uid_t uid);
// Every process but this one whose environment holds this NAME=value.
std::vector<pid_t> processesWithEnvironment(const std::string &entry);
// Processes handed to this one whose session is none of `liveSessions` or ours.
std::vector<pid_t> adoptedOutside(const std::vector<pid_t> &liveSessions);

// Asks each to end, forces those that do not within a while, and reaps those
// that are this process's children.
void endProcesses(const std::vector<pid_t> &pids);

} // namespace harness

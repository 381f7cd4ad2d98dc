#pragma once
// What a test leaves behind when it is killed (a time limit, Ctrl-C) is
// cleared by a guard process of its own, which outlives it: every process
// the test started, its temporary user, and its temporary folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

namespace harness {

// NAME=value that marks every process the test starts, whatever it then
// does with its session; the guard ends all that carry it.
std::string guardMark();

// The running copy that a program of the test's keeps for the session `key`
// (its lock and socket, named as the program names them) is removed once the
// test has ended, unless a live copy holds it: where no private /run/user is
// to be had, the program keeps them in the user's real home.
void forgetRunningCopyAtEnd(const std::string &sessionKey);
// The same for the session of a local X display, ":N" or ":N.S".
void forgetRunningCopyOfDisplayAtEnd(const std::string &display);

} // namespace harness

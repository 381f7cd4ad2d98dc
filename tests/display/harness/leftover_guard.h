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

} // namespace harness

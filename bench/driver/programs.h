#pragma once
// The two programs compared, and the folder the program runs from: a copy of
// it beside a settings file of its own.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

namespace bench {

struct Programs {
    std::string ours;      // the copy in `folder`
    std::string baseline;
    std::string folder;    // holds the copy and its temp.dat
    std::string faketime;  // libfaketime, to fast-forward to the break; empty: not installed
};

inline constexpr char kOurTitle[] = "Ardenvue";
inline constexpr char kBaselineTitle[] = "Baseline";

} // namespace bench

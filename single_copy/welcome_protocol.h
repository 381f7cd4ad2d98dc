// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a later start and the running copy say to each other over the socket:
// one request line, one reply line, nothing longer than a short line.

namespace single_copy {

inline constexpr char kWelcomeRequest[] = "welcome\n";
inline constexpr char kDoneReply[] = "done\n";
inline constexpr int kLongestLine = 64;

} // namespace single_copy

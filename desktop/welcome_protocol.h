#pragma once
// What a later start and the running copy say to each other over the socket:
// one request line, one reply line, nothing longer than a short line.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>
#include <sys/un.h>

namespace desktop {

inline constexpr char kWelcomeRequest[] = "welcome\n";
inline constexpr char kDoneReply[] = "done\n";
inline constexpr int kLongestLine = 64;

// The address of a socket file; false when the path is too long to be one.
bool socketAddress(const QString &path, sockaddr_un &address);

} // namespace desktop

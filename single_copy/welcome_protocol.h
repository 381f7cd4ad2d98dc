// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a later start and the running copy say to each other over the socket:
// one request line, one reply line, nothing longer than a short line.
#include <QString>
#include <sys/socket.h>
#include <sys/un.h>

namespace single_copy {

inline constexpr char kWelcomeRequest[] = "welcome\n";
inline constexpr char kDoneReply[] = "done\n";
inline constexpr int kLongestLine = 64;

// Whether the process at the other end of a connection runs as this user.
bool isSameUser(int fd);

// The address of a socket file. A path too long for an address, as in a deep
// home, is reached through an open descriptor of its folder while this lives.
class SocketAddress {
public:
    explicit SocketAddress(const QString &path);
    ~SocketAddress();
    SocketAddress(const SocketAddress &) = delete;
    SocketAddress &operator=(const SocketAddress &) = delete;

    bool isValid() const { return valid_; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&address_); }
    static constexpr socklen_t kSize = sizeof(sockaddr_un);

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

} // namespace single_copy

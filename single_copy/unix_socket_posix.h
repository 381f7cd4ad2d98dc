// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The socket file both ends of the hand-over use on a POSIX system: its
// address, and who is at the other end.
#include <QString>
#include <sys/socket.h>
#include <sys/un.h>

namespace single_copy {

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

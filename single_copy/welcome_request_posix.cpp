// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "welcome_request.h"

#include "unix_socket_posix.h"
#include "welcome_protocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace single_copy {

namespace {

class Socket {
public:
    // Non-blocking, so that connecting to a listener with a full queue fails at once with EAGAIN
    // instead of waiting past the deadline.
    Socket() : fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (fd >= 0)
            close(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    const int fd;
};

// The time left is worked out afresh after each interruption, so signals cannot stretch the wait.
// An expired deadline still gets one look without waiting. A hang-up or error also counts as
// ready, and the send or recv that follows finds it.
bool waitFor(int fd, short event, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd ready{fd, event, 0};
        const int result = poll(&ready, 1, int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
        if (result >= 0 || errno != EINTR)
            return result > 0;
    }
}

} // namespace

WelcomeReply askForWelcome(const QString &socketPath, QDeadlineTimer deadline)
{
    const SocketAddress address(socketPath);
    const Socket socket;
    if (!address.isValid() || socket.fd < 0)
        return WelcomeReply::NobodyListens;
    if (connect(socket.fd, address.get(), SocketAddress::kSize) != 0)
        return errno == EAGAIN ? WelcomeReply::HungUp : WelcomeReply::NobodyListens;
    // Asked before anything is sent, so another user's listener never gets the request.
    if (!isSameUser(socket.fd))
        return WelcomeReply::Stranger;

    const qsizetype requestSize = qsizetype(std::strlen(kWelcomeRequest));
    if (!waitFor(socket.fd, POLLOUT, deadline))
        return WelcomeReply::Silent;
    // A request sent only in part counts as a hang-up. Without MSG_NOSIGNAL, a listener that has
    // already closed would end this process with SIGPIPE.
    if (send(socket.fd, kWelcomeRequest, std::size_t(requestSize), MSG_NOSIGNAL) != requestSize)
        return WelcomeReply::HungUp;

    QByteArray reply;
    // The reply may come in pieces, such as "do" and then "ne\n". The shared deadline bounds the
    // whole wait, and the length check stops a talker that never ends its line.
    while (!reply.contains('\n')) {
        if (!waitFor(socket.fd, POLLIN, deadline))
            return WelcomeReply::Silent;
        char buffer[kLongestLine];
        const ssize_t size = recv(socket.fd, buffer, sizeof(buffer), 0);
        if (size < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (size <= 0)
            return WelcomeReply::HungUp;
        reply.append(buffer, size);
        if (reply.size() > kLongestLine)
            return WelcomeReply::Stranger;
    }
    // The whole reply is compared, so bytes received after the newline make it a Stranger too.
    return reply == kDoneReply ? WelcomeReply::Done : WelcomeReply::Stranger;
}

} // namespace single_copy

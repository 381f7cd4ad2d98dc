#pragma once
// A client of the running copy's socket as a test drives it: it connects,
// says what it is told, and sees what comes back and whether it was hung up on.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

class SocketClient {
public:
    explicit SocketClient(const QString &path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
        // A full queue makes connect wait; not for ever.
        const timeval patience{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~SocketClient()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SocketClient(const SocketClient &) = delete;
    SocketClient &operator=(const SocketClient &) = delete;

    bool connected() const { return connected_; }

    bool say(const QByteArray &bytes)
    {
        return send(fd_, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // Takes in what has arrived, without waiting; whether the other side has hung up.
    bool hungUp()
    {
        char buffer[256];
        while (!hungUp_) {
            const ssize_t size = recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (size > 0)
                received_.append(buffer, size);
            else if (size == 0 || (errno != EAGAIN && errno != EINTR))
                hungUp_ = true;
            else
                break;
        }
        return hungUp_;
    }

    const QByteArray &received() const { return received_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool hungUp_ = false;
    QByteArray received_;
};

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix_socket_posix.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace single_copy {

// The kernel names the user, not the peer, so nothing the other end sends can alter the answer. A
// failed lookup counts as another user.
bool isSameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

SocketAddress::SocketAddress(const QString &path)
{
    address_.sun_family = AF_UNIX;
    QByteArray name = QFile::encodeName(path);
    // At equal length there would be no room for the closing zero: with 108 bytes of space, a name
    // of 107 fits and one of 108 goes through the folder.
    if (name.size() >= qsizetype(sizeof(address_.sun_path))) {
        const QFileInfo file(path);
        folder_ = open(QFile::encodeName(file.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        name = folder_ < 0 ? QByteArray()
                           : "/proc/self/fd/" + QByteArray::number(folder_) + '/' + QFile::encodeName(file.fileName());
    }
    valid_ = !name.isEmpty() && name.size() < qsizetype(sizeof(address_.sun_path));
    if (valid_)
        std::memcpy(address_.sun_path, name.constData(), name.size());
}

// The /proc name leads through this descriptor, so the object must outlive the bind or connect
// that uses it.
SocketAddress::~SocketAddress()
{
    if (folder_ >= 0)
        close(folder_);
}

} // namespace single_copy

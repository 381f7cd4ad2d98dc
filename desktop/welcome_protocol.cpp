// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "welcome_protocol.h"

#include <QFile>
#include <cstring>
#include <sys/socket.h>

namespace desktop {

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The size must stay below that of sun_path, so that the zeroed address leaves a terminating
    // zero after the name; an empty path is refused as well.
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    return true;
}

} // namespace desktop

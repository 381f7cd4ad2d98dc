// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_key.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstddef>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace desktop {

namespace {

// X server N listens on TCP port 6000 + N.
constexpr int kFirstXPort = 6000;

// The X server's own socket is named X<N>, in the file system or the abstract namespace.
QString unixSocketKey(const sockaddr_un &address, socklen_t size)
{
    // The kernel reports the address with its length, and an abstract name need not end in NUL, so
    // the path is cut by size, not read as a C string.
    QByteArray path(address.sun_path, qsizetype(size) - qsizetype(offsetof(sockaddr_un, sun_path)));
    // An abstract name begins with NUL and a file path ends at its first one; with that removed,
    // both forms of a name give the same key.
    if (path.startsWith('\0'))
        path.remove(0, 1);
    else if (const qsizetype end = path.indexOf('\0'); end >= 0)
        path.truncate(end);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray number = name.mid(1);
    // Only X followed by digits counts: a path ending in /X1 gives "x1", the key tcpKey builds for
    // port 6001 on this host. Any other path is keyed whole through safeKey.
    const bool xSocket = name.startsWith('X') && !number.isEmpty()
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (xSocket)
        return QStringLiteral("x") + QString::fromLatin1(number);
    return safeKey(QStringLiteral("x-") + QString::fromLocal8Bit(path));
}

bool isLoopback(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in &>(address).sin_addr.s_addr) >> 24) == 127;
    const in6_addr &ip6 = reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr;
    // An IPv4 peer on an IPv6 socket appears as a mapped address, whose byte 12 is the first byte
    // of the IPv4 one.
    return IN6_IS_ADDR_LOOPBACK(&ip6) || (IN6_IS_ADDR_V4MAPPED(&ip6) && ip6.s6_addr[12] == 127);
}

QByteArray addressText(const sockaddr_storage &address)
{
    char text[INET6_ADDRSTRLEN] = {};
    const void *ip = address.ss_family == AF_INET
        ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in &>(address).sin_addr)
        : static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr);
    return inet_ntop(address.ss_family, ip, text, sizeof(text)) ? QByteArray(text) : QByteArray();
}

// A TCP connection to one of this host's own addresses, loopback or not,
// reaches the same X server as the local socket of that number.
QString tcpKey(int connection, const sockaddr_storage &peer)
{
    sockaddr_storage own{};
    socklen_t ownSize = sizeof(own);
    // A connection to one of the host's own addresses normally has that same address at both ends,
    // so equal texts mean a local server. Ports are left out, since they differ.
    const bool ownAddress = getsockname(connection, reinterpret_cast<sockaddr *>(&own), &ownSize) == 0
        && own.ss_family == peer.ss_family && addressText(own) == addressText(peer);
    const int port = ntohs(peer.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in &>(peer).sin_port
                                                     : reinterpret_cast<const sockaddr_in6 &>(peer).sin6_port);
    const QString display = QStringLiteral("x%1").arg(port - kFirstXPort);
    if (isLoopback(peer) || ownAddress)
        return display;
    // The address keeps display 1 of another host apart from the local "x1". An IPv6 address has
    // colons, which safeKey turns into a digest.
    return safeKey(display + QLatin1Char('-') + QString::fromLatin1(addressText(peer)));
}

} // namespace

QString xServerKey(int connection)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof(peer);
    // An empty key sends sessionKey to its fallback, the DISPLAY text.
    if (getpeername(connection, reinterpret_cast<sockaddr *>(&peer), &size) != 0)
        return {};
    switch (peer.ss_family) {
    case AF_UNIX: return unixSocketKey(reinterpret_cast<const sockaddr_un &>(peer), size);
    case AF_INET:
    case AF_INET6: return tcpKey(connection, peer);
    default: return {};
    }
}

} // namespace desktop

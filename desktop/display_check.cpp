// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_check.h"

#if ARDENVUE_X11
#include <QCoreApplication>
#include <QDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <cstring>
#endif

namespace desktop {

#if ARDENVUE_X11
namespace {

// xcb_connect returns an object even when it fails, so the outcome is read from that object, and
// it is disconnected either way.
bool xDisplayAnswers(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland display is a socket, named absolutely or within the runtime folder.
bool waylandDisplayAnswers(const QByteArray &waylandDisplay)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // With the runtime folder /run/user/1000, "wayland-0" becomes /run/user/1000/wayland-0, while
    // "/tmp/w" stays as it is.
    const QByteArray path = waylandDisplay.startsWith('/') ? waylandDisplay : runtime + '/' + waylandDisplay;
    sockaddr_un address{};
    if (runtime.isEmpty() && !waylandDisplay.startsWith('/'))
        return false;
    // A path exactly as long as sun_path is refused too: the zeroed address must keep one byte
    // after the copied path as its terminator.
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Connecting is the whole test: a socket file left behind with no listener refuses, and
    // nothing is sent to one that accepts.
    const bool answers = fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        close(fd);
    return answers;
}

// Qt's Wayland backend comes in a package of its own (qt6-wayland).
bool waylandBackendInstalled()
{
    // A folder that does not exist lists as empty, so the search simply goes on to the next plugin
    // path.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("libqwayland-*")}).isEmpty())
            return true;
    }
    return false;
}

} // namespace

// Only the backend named is checked. The names must match exactly, so any other non-empty value,
// such as "offscreen", ends in no problem reported.
std::optional<QString> displayProblem(const QByteArray &qtPlatform, const QByteArray &display,
                                      const QByteArray &waylandDisplay)
{
    if (qtPlatform == "xcb") {
        if (display.isEmpty())
            return QStringLiteral("DISPLAY is not set");
        if (!xDisplayAnswers(display))
            return QStringLiteral("the X display \"%1\" does not answer").arg(QString::fromLocal8Bit(display));
    } else if (qtPlatform == "wayland") {
        if (!waylandDisplayAnswers(waylandDisplay))
            return QStringLiteral("the Wayland display \"%1\" does not answer")
                .arg(QString::fromLocal8Bit(waylandDisplay));
        // Looked at only once the socket has answered, so a dead display is reported ahead of a
        // missing package.
        if (!waylandBackendInstalled())
            return QStringLiteral("Qt's Wayland support is not installed (package qt6-wayland)");
    } else if (qtPlatform.isEmpty()) {
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    return std::nullopt;
}
#else
// Elsewhere the window system is always there.
std::optional<QString> displayProblem(const QByteArray &, const QByteArray &, const QByteArray &)
{
    return std::nullopt;
}
#endif

QString noDisplayMessage(const QString &reason, const QString &program)
{
    // Both values go in with one call, so a "%2" inside the reason, which may quote a display
    // name, is not replaced.
    return QStringLiteral("ardenvue: no display to show its windows on (%1); start %2 in your desktop session")
        .arg(reason, program);
}

} // namespace desktop

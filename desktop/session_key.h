#pragma once
// Which session a running copy serves, as a short name that is safe in a file
// name. One copy per X server: the key comes from the socket the X connection
// actually reached, so every way of naming a display (":1", ":1.0", "unix:1",
// the host's own name) gives the same key. A Wayland session without X11 is
// known by its socket's name.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QString>

namespace desktop {

inline constexpr int kLongestSessionKey = 35;

// For the application's own connection to its window system.
QString sessionKey();

// For an X connection on this file descriptor; empty if the socket says
// nothing. Asks the system's sockets: one file per system says how.
QString xServerKey(int connection);

// For a Wayland display as WAYLAND_DISPLAY names it.
QString waylandKey(const QByteArray &waylandDisplay);

// Any name as a key: itself where it is short and plain, else a digest of it.
QString safeKey(const QString &raw);

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_choice.h"

#include <QtGlobal>

namespace desktop {

SessionEnvironment sessionEnvironment()
{
    return {qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
}

QByteArray qtPlatformFor(const SessionEnvironment &session)
{
    if (!session.qpaPlatform.isEmpty())
        return {};
    if (!session.display.isEmpty())
        return "xcb";
    // Named outright: without it Qt would try X11 first in a session that has none.
    if (!session.waylandDisplay.isEmpty())
        return "wayland";
    return {};
}

void choosePlatform(const SessionEnvironment &session)
{
    const QByteArray platform = qtPlatformFor(session);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace desktop

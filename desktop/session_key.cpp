// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_key.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <algorithm>

#if ARDENVUE_X11
#include <xcb/xcb.h>
#endif

namespace desktop {

namespace {

bool isPlain(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'-' || c == u'_';
    });
}

// A name too long or not plain becomes a digest of itself, so that no two
// sessions share a key.
constexpr int kLongestPlainKey = 32;
static_assert(kLongestPlainKey + 3 <= kLongestSessionKey);

} // namespace

QString safeKey(const QString &raw)
{
    if (!raw.isEmpty() && raw.size() <= kLongestPlainKey && isPlain(raw))
        return raw;
    const QByteArray digest = QCryptographicHash::hash(raw.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("h") + QString::fromLatin1(digest.left(16));
}

QString waylandKey(const QByteArray &waylandDisplay)
{
    // Named relative to the runtime folder or absolutely, it is the same socket;
    // libwayland's default name when none is given.
    const QByteArray name = waylandDisplay.isEmpty() ? QByteArray("wayland-0")
                                                     : waylandDisplay.mid(waylandDisplay.lastIndexOf('/') + 1);
    return QStringLiteral("wl-") + safeKey(QString::fromLocal8Bit(name));
}

QString sessionKey()
{
    const QString platform = QGuiApplication::platformName();
#if ARDENVUE_X11
    if (platform == QLatin1StringView("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (const QString key = xServerKey(xcb_get_file_descriptor(x11->connection())); !key.isEmpty())
                return key;
        }
        return safeKey(QStringLiteral("x-") + qEnvironmentVariable("DISPLAY"));
    }
#endif
    if (platform == QLatin1StringView("wayland"))
        return waylandKey(qgetenv("WAYLAND_DISPLAY"));
    return safeKey(platform);
}

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QGuiApplication>

namespace ui {

QPixmap loadPicture(const char *name)
{
    const QString base = QStringLiteral(":/pictures/") + QLatin1StringView(name);
    if (qApp->devicePixelRatio() > 1.0) {
        QPixmap sharp(base + QStringLiteral("@2x.jpg"));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    QPixmap picture(base + QStringLiteral(".jpg"));
    if (picture.isNull())
        qWarning("picture %s is missing", name);
    return picture;
}

} // namespace ui

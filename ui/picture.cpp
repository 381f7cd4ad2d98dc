// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QPaintEngine>
#include <QPainter>

namespace ui {

namespace {

constexpr qreal kSharpScale = 2.0;

// The device a painter really paints on: for a window drawn into an image
// of it, at the overlay's scale, the image rather than the window.
qreal drawnScale(const QPainter &painter)
{
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    return device ? device->devicePixelRatio() : 1.0;
}

} // namespace

QPixmap loadPicture(const char *name, qreal scale)
{
    const QString base = QStringLiteral(":/pictures/") + QLatin1StringView(name);
    if (scale > 1.0) {
        QPixmap sharp(base + QStringLiteral("@2x.jpg"));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(kSharpScale);
            return sharp;
        }
    }
    QPixmap picture(base + QStringLiteral(".jpg"));
    if (picture.isNull())
        qWarning("picture %s is missing", name);
    return picture;
}

const QPixmap &Picture::pixmap(const QPainter &painter) const
{
    return pixmapAt(drawnScale(painter) > 1.0 ? kSharpScale : 1.0);
}

const QPixmap &Picture::pixmapAt(qreal scale) const
{
    if (!name_)
        return pixmap_;
    if (loadedFor_ != scale) {
        pixmap_ = loadPicture(name_, scale);
        loadedFor_ = scale;
    }
    return pixmap_;
}

} // namespace ui

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "button_face.h"

#include <QPainter>
#include <QPushButton>

namespace ui {

namespace {

// Stands out from the face: darker on a light face, lighter on a dark one.
QColor outlineFor(const QColor &face)
{
    // Lightness runs from 0 to 255. For a light gray of 240, darker(170) divides by 1.7 and gives
    // about 141.
    return face.lightness() > 128 ? face.darker(170) : face.lighter(200);
}

// Mixes channel by channel: a share of 0 gives the first colour, 1 the second.
QColor between(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

void drawOutline(QPainter &painter, const QRect &rect, int width, const QColor &colour)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, colour);
    // bottom() is the last row inside the rectangle, hence the + 1: with rows 0 to 29 and a width
    // of 2, the strip covers 28 and 29.
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.top(), width, rect.height(), colour);
    painter.fillRect(rect.right() - width + 1, rect.top(), width, rect.height(), colour);
}

} // namespace

QRect paintButtonFace(QPainter &painter, const QPushButton &button)
{
    const QColor face = button.palette().color(QPalette::Button);
    const QColor outline = outlineFor(face);
    const bool pressed = button.isDown();
    painter.fillRect(button.rect(), pressed ? between(face, outline, 0.4) : face);
    drawOutline(painter, button.rect(), button.hasFocus() ? 2 : 1, outline);
    // Inset by the thicker, focused outline in both cases, so the content does not move when the
    // focus comes or goes.
    const QRect content = button.rect().adjusted(2, 2, -2, -2);
    return pressed ? content.translated(1, 1) : content;
}

void paintFocusMark(QPainter &painter, const QPushButton &button)
{
    painter.save();
    painter.setClipping(false);
    painter.setPen(QPen(button.palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than the rectangle's width and height, so 5 on the right and
    // bottom leaves the same four-pixel margin as 4 on the left and top.
    painter.drawRect(button.rect().adjusted(4, 4, -5, -5));
    painter.restore();
}

} // namespace ui

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor_choice.h"

#include <limits>

namespace desktop {

namespace {

qint64 area(const QRect &rect)
{
    // Widened before multiplying, so large sides cannot overflow int. Rectangles that do not
    // overlap intersect to an empty one, which counts as 0.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// Squared distance from the point to the nearest pixel of the rectangle; 0 inside it.
qint64 distanceSquared(const QRect &rect, QPoint point)
{
    // QRect's right() is the last pixel inside: for a monitor at 0 that is 1920 wide it is 1919,
    // so a pointer at 1920 is 1 away.
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x()
        : point.x() > rect.right()            ? point.x() - rect.right()
                                              : 0;
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y()
        : point.y() > rect.bottom()           ? point.y() - rect.bottom()
                                              : 0;
    return dx * dx + dy * dy;
}

} // namespace

int monitorAtPointer(std::span<const QRect> monitors, QPoint pointer)
{
    int nearest = -1;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < int(monitors.size()); ++i) {
        const qint64 distance = distanceSquared(monitors[i], pointer);
        // Strictly less, so the earlier monitor keeps a tie.
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int monitorWhereTheUserWorks(std::span<const QRect> monitors, std::optional<QRect> focusedWindow, QPoint pointer)
{
    const int atPointer = monitorAtPointer(monitors, pointer);
    if (!focusedWindow)
        return atPointer;
    int largest = -1;
    qint64 largestArea = 0;
    for (int i = 0; i < int(monitors.size()); ++i) {
        const qint64 shown = area(monitors[i] & *focusedWindow);
        // A window with 240000 pixels on each of two monitors goes to the second if the pointer is
        // there, else stays with the first. Requiring shown > 0 keeps a monitor with no part of
        // the window from winning, so the pointer decides below.
        if (shown > largestArea || (shown == largestArea && shown > 0 && i == atPointer)) {
            largest = i;
            largestArea = shown;
        }
    }
    return largest >= 0 ? largest : atPointer;
}

} // namespace desktop

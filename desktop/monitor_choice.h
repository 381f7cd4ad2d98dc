#pragma once
// Which monitor a window belongs on. The cycle windows go where the user
// works: the monitor holding the focused window, or else the pointer. All
// rectangles and points are in one coordinate system, the window system's.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPoint>
#include <QRect>
#include <optional>
#include <span>

namespace desktop {

// The index into `monitors` of the monitor holding the largest part of the
// focused window; where none holds any of it, or no window has the focus, the
// one holding the pointer, or else the one nearest to it. Ties go to the
// monitor with the pointer, then to the earlier one. -1 when there is no
// monitor.
int monitorWhereTheUserWorks(std::span<const QRect> monitors, std::optional<QRect> focusedWindow, QPoint pointer);

// The same with no focused window to go by: the monitor holding the pointer,
// or else the one nearest to it.
int monitorAtPointer(std::span<const QRect> monitors, QPoint pointer);

} // namespace desktop

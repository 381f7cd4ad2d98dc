#pragma once
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLatin1StringView>

class QApplication;

namespace ui {

// The program's one reverse-DNS name: its desktop entry, icon and metainfo
// are installed under it, and the desktop matches windows to the entry by it.
inline constexpr QLatin1StringView kApplicationId("org.ardenvue.Ardenvue");

// The look every window is designed for: one style, one palette that the
// design's system colours map to, and the embedded design fonts. The
// program and its tests both start here.
void setUpApplication(QApplication &app);

} // namespace ui

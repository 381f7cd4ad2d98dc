#pragma once
// The designs are measured in twips and points at 120 DPI; Qt works in
// logical pixels. These are the only conversions between the two.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRect>
#include <cmath>

namespace ui {

inline constexpr int kTwipsPerPixel = 12;

constexpr int pixels(int twips) { return twips / kTwipsPerPixel; }

// A rectangle as the designs give it: Left, Top, Width, Height in twips.
struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
    QRect toPixels() const { return QRect(pixels(left), pixels(top), pixels(width), pixels(height)); }
};

// Points at 120 DPI: 7.8 pt -> 13 px, 10.8 -> 18, 24 -> 40.
inline int fontPixelSize(double points) { return static_cast<int>(std::lround(points * 5.0 / 3.0)); }

} // namespace ui

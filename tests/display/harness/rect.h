#pragma once
// A rectangle of the screen in pixels, as the X server reports it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

namespace harness {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const Rect &) const = default;
    bool contains(const Rect &other) const
    {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width
            && other.y + other.height <= y + height;
    }
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

} // namespace harness

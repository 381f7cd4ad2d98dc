#pragma once
// Design colours: a fixed RGB value or an entry of the system palette.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <QPalette>

namespace ui {

struct Colour {
    enum class Source { Rgb, System };
    Source source = Source::System;
    unsigned value = 15;  // 0xRRGGBB, or the system colour's index

    QColor resolve() const;
};

constexpr Colour rgb(unsigned rrggbb) { return {Colour::Source::Rgb, rrggbb}; }
constexpr Colour systemColour(unsigned index) { return {Colour::Source::System, index}; }

inline constexpr Colour kMenuText = systemColour(7);
inline constexpr Colour kHighlightText = systemColour(14);
inline constexpr Colour kButtonFace = systemColour(15);
inline constexpr Colour kButtonText = systemColour(18);

} // namespace ui

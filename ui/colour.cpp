// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour.h"

#include <QApplication>

namespace ui {

namespace {

QPalette::ColorRole roleOfSystemColour(unsigned index)
{
    switch (index) {
    case 7: return QPalette::WindowText;        // menu text
    case 14: return QPalette::HighlightedText;
    case 18: return QPalette::ButtonText;
    case 15:
    default: return QPalette::Button;           // button face
    }
}

} // namespace

QColor Colour::resolve() const
{
    if (source == Source::Rgb)
        return QColor::fromRgb(value);
    return QApplication::palette().color(QPalette::Active, roleOfSystemColour(value));
}

} // namespace ui

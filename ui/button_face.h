#pragma once
// The face of a push button as the designs have it: flat in the button's own
// colour, where the style would shade it, with an outline, a darker or
// lighter face while pressed and a thicker outline and dotted mark while it
// has the keyboard focus.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRect>

class QPainter;
class QPushButton;

namespace ui {

// Paints the face and its outline; returns where the button's text or
// picture goes, a pixel down and to the right while it is pressed.
QRect paintButtonFace(QPainter &painter, const QPushButton &button);

// Marks the keyboard focus, over the text or picture.
void paintFocusMark(QPainter &painter, const QPushButton &button);

} // namespace ui

#pragma once
// What screen readers hear of the designs' windows, pictures and option
// buttons. Qt offers top-level widgets and plain widgets as nameless fillers;
// the designs' windows are windows (or dialogs, or notifications), and their
// image boxes images. Qt gives a radio button the extent of its indicator and
// text alone; an option button takes a click anywhere in its box, and that
// box is its extent.
//
// A window shown unasked takes no focus, and a screen reader follows the
// focus: it reads out a notification as it shows (Orca 43 does, a plain
// window it passes over in silence). What else is said without the focus
// is an announcement, which Qt offers from 6.8 on.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

class QString;
class QWidget;

namespace ui {

// Makes the roles known to Qt's accessibility; any call after the first does nothing.
void installAccessibleRoles();

// Tells a screen reader what `control` now shows, the focus staying where it
// is, where Qt can announce; elsewhere nothing.
void announce(QWidget &control, const QString &text);

} // namespace ui

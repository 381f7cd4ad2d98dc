#pragma once
// What screen readers hear of the designs' windows, pictures and option
// buttons. Qt offers top-level widgets and plain widgets as nameless fillers;
// the designs' windows are windows (or dialogs), and their image boxes images.
// Qt gives a radio button the extent of its indicator and text alone; an
// option button takes a click anywhere in its box, and that box is its extent.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

namespace ui {

// Makes the roles known to Qt's accessibility; any call after the first does nothing.
void installAccessibleRoles();

} // namespace ui

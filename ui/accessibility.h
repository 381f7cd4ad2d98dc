#pragma once
// What screen readers hear of the designs' windows and pictures. Qt offers
// top-level widgets and plain widgets as nameless fillers; the designs'
// windows are windows (or dialogs), and their image boxes images.

namespace ui {

// Makes the roles known to Qt's accessibility; any call after the first does nothing.
void installAccessibleRoles();

} // namespace ui

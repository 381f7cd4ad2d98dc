#pragma once
#include <QPixmap>

namespace ui {

// A picture embedded in the program, by its asset name (e.g. "Form3.Image1").
// On a high-DPI screen the twice-size rendering is used; either way the
// pixmap's logical size is the design size.
QPixmap loadPicture(const char *name);

} // namespace ui

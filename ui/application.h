#pragma once
class QApplication;

namespace ui {

// The look every window is designed for: one style, one palette that the
// design's system colours map to, and the embedded design fonts. The
// program and its tests both start here.
void setUpApplication(QApplication &app);

} // namespace ui

#pragma once
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPixmap>

class QPainter;

namespace ui {

// A picture embedded in the program, by its asset name (e.g. "Form3.Image1").
// Drawn at a scale above 1 the twice-size rendering is used; either way the
// pixmap's logical size is the design size.
QPixmap loadPicture(const char *name, qreal scale = 1);

// A picture of a window, decoded when it is first drawn, so that loading a
// window costs no decoding until it shows; decoded again when it is drawn
// at a scale that wants the other rendering.
class Picture {
public:
    explicit Picture(const char *name) : name_(name) {}
    bool isNull() const { return name_ == nullptr; }
    // For drawing with `painter`, at the scale of what it paints on.
    const QPixmap &pixmap(const QPainter &painter) const;
    // As last drawn; before any drawing, at scale 1.
    const QPixmap &pixmap() const { return pixmapAt(loadedFor_ > 0 ? loadedFor_ : 1); }

private:
    const QPixmap &pixmapAt(qreal scale) const;

    const char *name_;
    mutable QPixmap pixmap_;
    mutable qreal loadedFor_ = 0;  // the scale pixmap_ was chosen for
};

} // namespace ui

#pragma once
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPixmap>

namespace ui {

// A picture embedded in the program, by its asset name (e.g. "Form3.Image1").
// On a high-DPI screen the twice-size rendering is used; either way the
// pixmap's logical size is the design size.
QPixmap loadPicture(const char *name);

// A picture of a window, decoded when it is first drawn, so that loading a
// window costs no decoding until it shows.
class Picture {
public:
    explicit Picture(const char *name) : name_(name) {}
    bool isNull() const { return name_ == nullptr; }
    const QPixmap &pixmap() const
    {
        if (pixmap_.isNull() && name_)
            pixmap_ = loadPicture(name_);
        return pixmap_;
    }

private:
    const char *name_;
    mutable QPixmap pixmap_;
};

} // namespace ui

#pragma once
// The design names its typefaces; the program ships free substitutes for them.
// Code always names the design's face; the substitution happens here alone.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFont>
#include <QStringView>

namespace ui {

struct FontSpec {
    const char16_t *face = nullptr;  // design face, e.g. u"Nina"; null: the toolkit default
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// The substitute family that stands for a design face; its embedded font
// files are registered on first use.
QString substituteFamily(QStringView designFace);

// A font at the design's pixel size (points at 120 DPI).
QFont designFont(const FontSpec &wanted);

} // namespace ui

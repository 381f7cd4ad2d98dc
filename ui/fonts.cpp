// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include "geometry.h"

#include <QApplication>
#include <QFontDatabase>
#include <array>

namespace ui {

namespace {

struct Substitute {
    QStringView designFace;
    QStringView family;
    std::array<const char *, 3> files;  // embedded font files, unused slots null
};

// Why each substitute was chosen is recorded in docs/fonts.md.
constexpr Substitute kSubstitutes[] = {
    {u"Nina", u"Cabin", {":/fonts/Cabin-Regular.otf", ":/fonts/Cabin-Bold.otf", ":/fonts/Cabin-BoldItalic.otf"}},
    {u"Trebuchet MS", u"Open Sans", {":/fonts/OpenSans-BoldItalic.ttf"}},
    {u"Old English Text MT", u"Blankenburg_UNZ1A", {":/fonts/Blankenburg_UNZ1A.ttf"}},
    {u"Viner Hand ITC", u"Kaushan Script", {":/fonts/KaushanScript-Regular.otf"}},
    {u"OCR A Extended", u"OCRA", {":/fonts/OCRA.ttf"}},
};

// A face's files are registered when a window first asks for it: start-up
// then parses only the fonts of its first two windows.
void registerOnFirstUse(std::size_t index)
{
    static std::array<bool, std::size(kSubstitutes)> registered{};
    if (registered[index])
        return;
    registered[index] = true;
    for (const char *file : kSubstitutes[index].files) {
        if (file && QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            qWarning("cannot load the embedded font %s", file);
    }
}

} // namespace

QString substituteFamily(QStringView designFace)
{
    for (std::size_t i = 0; i < std::size(kSubstitutes); ++i) {
        if (kSubstitutes[i].designFace == designFace) {
            registerOnFirstUse(i);
            return kSubstitutes[i].family.toString();
        }
    }
    return designFace.toString();
}

QFont designFont(const FontSpec &wanted)
{
    QFont font = QApplication::font();
    // Every property is set explicitly, so that a control inside a frame
    // keeps its own font rather than inheriting the frame's caption font.
    if (wanted.face == nullptr) {
        font.setFamilies(font.families());
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize());
        else
            font.setPointSizeF(font.pointSizeF());
    } else {
        font.setFamilies({substituteFamily(wanted.face)});
        font.setPixelSize(fontPixelSize(wanted.points));
    }
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

} // namespace ui

#include "fonts.h"

#include "geometry.h"

#include <QApplication>
#include <QFontDatabase>

namespace ui {

namespace {

struct Substitute {
    QStringView designFace;
    QStringView family;
};

// Why each substitute was chosen is recorded in docs/fonts.md.
constexpr Substitute kSubstitutes[] = {
    {u"Nina", u"Cabin"},
    {u"Trebuchet MS", u"Open Sans"},
    {u"Old English Text MT", u"Blankenburg_UNZ1A"},
    {u"Viner Hand ITC", u"Kaushan Script"},
    {u"OCR A Extended", u"OCRA"},
};

constexpr const char *kFontFiles[] = {
    ":/fonts/Cabin-Regular.otf",      ":/fonts/Cabin-Bold.otf",
    ":/fonts/Cabin-Italic.otf",       ":/fonts/Cabin-BoldItalic.otf",
    ":/fonts/OpenSans-BoldItalic.ttf",
    ":/fonts/Blankenburg_UNZ1A.ttf",  ":/fonts/KaushanScript-Regular.otf",
    ":/fonts/OCRA.ttf",
};

} // namespace

void registerDesignFonts()
{
    for (const char *file : kFontFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            qWarning("cannot load the embedded font %s", file);
    }
}

QString substituteFamily(QStringView designFace)
{
    for (const Substitute &s : kSubstitutes) {
        if (s.designFace == designFace)
            return s.family.toString();
    }
    return designFace.toString();
}

QFont designFont(const FontSpec &spec)
{
    QFont font = QApplication::font();
    // Every property is set explicitly, so that a control inside a frame
    // keeps its own font rather than inheriting the frame's caption font.
    if (spec.face == nullptr) {
        font.setFamilies(font.families());
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize());
        else
            font.setPointSizeF(font.pointSizeF());
    } else {
        font.setFamilies({substituteFamily(spec.face)});
        font.setPixelSize(fontPixelSize(spec.points));
    }
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

} // namespace ui

#include "application.h"

#include "fonts.h"

#include <QApplication>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

void setUpApplication(QApplication &app)
{
    // The main window is hidden most of the time, and closing the welcome
    // window must not end the program; it ends when the main window closes.
    app.setQuitOnLastWindowClosed(false);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));       // system colour 15
    palette.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));   // system colour 7
    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x00));   // system colour 18
    palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));  // system colour 14
    app.setPalette(palette);

    // Controls for which the design gives no font take Nina at its smallest size.
    app.setFont(designFont({u"Nina", 7.8}));

    // Style drawings are cached per palette, and every window loaded anew
    // brings new palettes: a cache would only grow with each opening.
    QPixmapCache::setCacheLimit(0);
}

} // namespace ui

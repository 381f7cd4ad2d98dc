// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "fonts.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

namespace {

// Who the program is to the desktop: the name its settings folder is made
// under (~/.config/ardenvue), the desktop entry that task switchers match
// its windows to, and the icon that every window carries.
void setIdentity(QApplication &app)
{
    app.setApplicationName(QStringLiteral("ardenvue"));
    app.setDesktopFileName(kApplicationId);
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icon")).entryInfoList()) {
        const int size = file.baseName().toInt();  // the files are named after their size
        icon.addFile(file.filePath(), QSize(size, size));
    }
    app.setWindowIcon(icon);
}

} // namespace

void setUpApplication(QApplication &app)
{
    setIdentity(app);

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

// Renders the help page's three reduced screenshots from the program's own
// windows, so that the page always shows the program as it now looks: the
// welcome window, the notice window and the upper part of the break window.
// Each is written at 180 x 120 and at twice that size for high-DPI screens.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "clock.h"
#include "form2.h"
#include "form3.h"
#include "form9.h"
#include "windows.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

namespace {

struct Shot {
    const char *window;
    QRect region;         // of the client area; null: all of it
    const char *picture;  // the help window's image box that shows it
};

// The break window's region holds its title, its two red lines and its two
// photographs, at the image boxes' 3:2 shape, and stops above the countdown.
const Shot kShots[] = {
    {"Form9", QRect(), "Form7.Image2"},
    {"Form2", QRect(), "Form7.Image1"},
    {"Form3", QRect(180, 0, 840, 560), "Form7.Image3"},
};

constexpr QSize kPictureSize(180, 120);

bool save(const QPixmap &shot, QSize size, const QString &path)
{
    const QImage image = shot.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.save(path, "JPG", 92))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // A build tool needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir outDir(args[1]);
    if (!QDir().mkpath(outDir.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir.path()));
        return 1;
    }

    ui::QtClock clock;
    ui::Windows windows(clock);
    windows.define<guidance::Form9>();
    windows.define<cycle::Form2>();
    windows.define<cycle::Form3>();

    int failures = 0;
    for (const Shot &shot : kShots) {
        // Shown at the design size, never maximized: the shot is of the design's client area.
        ui::Form &window = windows.ref(shot.window);
        window.show();
        QApplication::processEvents();
        const QPixmap client = window.grab(shot.region.isNull() ? QRect(QPoint(0, 0), window.size()) : shot.region);
        const QString base = outDir.filePath(QLatin1StringView(shot.picture));
        if (!save(client, kPictureSize, base + QStringLiteral(".jpg"))
            || !save(client, kPictureSize * 2, base + QStringLiteral("@2x.jpg")))
            ++failures;
        windows.unload(window);
    }
    return failures == 0 ? 0 : 1;
}

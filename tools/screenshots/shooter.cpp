// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shooter.h"

#include "settings_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <cstdio>

// Points the settings folder at a temporary one, then saves windows as PNG files taken from the
// screen itself, so that the window manager's frame is in the picture. Each capture waits through
// settle, which keeps events running while time passes.
Shooter::Shooter(const QString &outputDir) : outputDir_(outputDir)
{
    outputDir_.mkpath(QStringLiteral("."));
    settings::setSettingsDirectory(settingsDir_.path());
}

void Shooter::settle(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // Returns early when no event is pending; the sleep below keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void Shooter::shoot(QWidget &window, const QString &fileName)
{
    // After five seconds the picture is taken anyway, so a window that is never exposed cannot
    // hang the run.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()
           && !(window.windowHandle() && window.windowHandle()->isExposed()))
        settle(50);
    settle(600);  // the window manager frames and maximizes asynchronously
    window.raise();
    settle(200);
    const QRect frame = window.frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = outputDir_.filePath(fileName + QStringLiteral(".png"));
    if (!shot.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s  %dx%d\n", qPrintable(path), shot.width(), shot.height());
}

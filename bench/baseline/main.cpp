// The floor the program is measured against: a bare Qt window of the main
// window's size with the same JPEG background, one label, and 33 timers of
// which one runs, as the program's 33 stage timers do.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(742, 387);
    QLabel background(&window);
    background.setPixmap(QPixmap(QStringLiteral(":/Form1.jpg")));
    background.setGeometry(0, 0, 742, 387);
    background.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel label(QStringLiteral("Brellion Software"), &window);
    label.setGeometry(20, 340, 261, 31);

    // The same wait as the program's first work stage, on the same kind of timer.
    std::array<QTimer, 33> timers;
    for (QTimer &timer : timers) {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(60000);
    }
    QObject::connect(&timers[0], &QTimer::timeout, &window, [] {});
    timers[0].start();

    window.show();
    return app.exec();
}

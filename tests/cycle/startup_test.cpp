// Start-up on Qt's real timers: the wiring, not the speed.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"
#include "form1.h"
#include "form9.h"
#include "moments.h"
#include "settings_file.h"
#include "test_main.h"
#include "windows.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

// Shows the main window on a real clock and lets the event loop run until it hides, which must not
// come before the default code's moment and must leave the welcome window up and stage timer 2
// enabled.
class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mainWindowHidesAfterThreeSecondsOverWelcome()
    {
        QTemporaryDir dir;
        // A new, empty folder holds no saved settings, so the default code gives the moment
        // expected below.
        settings::setSettingsDirectory(dir.path());
        ui::QtClock clock;
        ui::Windows windows(clock);
        windows.define<guidance::Form9>();

        QElapsedTimer elapsed;
        elapsed.start();
        ui::Form &main = windows.show<cycle::Form1>();
        ui::Form *welcome = windows.find<guidance::Form9>();
        QVERIFY(welcome && welcome->isVisible());
        QVERIFY(main.isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 10000);
        constexpr qint64 kHiddenAt = cycle::momentsOf(settings::kDefaultCode).mainWindowHidden;
        // Counting began before the window was shown, so it can only overstate the wait; 100 ms
        // allows for a timer firing slightly early.
        QVERIFY2(elapsed.elapsed() >= kHiddenAt - 100, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(welcome->isVisible());
        QVERIFY(windows.find<cycle::Form1>()->stageTimer(2).isEnabled());
    }
};

ARDENVUE_TEST_MAIN(StartupTest)
#include "startup_test.moc"

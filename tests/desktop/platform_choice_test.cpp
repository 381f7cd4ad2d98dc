// The backend the program asks Qt for, in each kind of session.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_choice.h"

#include <QTest>

// Checks the choice of Qt platform in two steps: first the pure decision, from three values passed
// in, then its effect on the process environment. The decision prefers X11 where there is a
// display for it, takes Wayland where that is all there is, and gives way to a platform the user
// has named.
class PlatformChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("chosen");

        // Both displays are offered here and X11 wins; the Wayland display counts only when
        // DISPLAY is empty.
        QTest::newRow("Wayland session with XWayland runs on X11") << QByteArray("wayland-0") << QByteArray(":0")
                                                                   << QByteArray() << QByteArray("xcb");
        QTest::newRow("X11 session runs on X11") << QByteArray() << QByteArray(":0") << QByteArray()
                                                 << QByteArray("xcb");
        QTest::newRow("Wayland alone runs on Wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray()
                                                       << QByteArray("wayland");
        // An empty result means leave Qt's setting alone, not choose nothing: the user's value is
        // already where Qt reads it.
        QTest::newRow("the user's Wayland choice wins over X11")
            << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray();
        QTest::newRow("the user's X11 choice stands") << QByteArray("wayland-0") << QByteArray(":0")
                                                      << QByteArray("xcb") << QByteArray();
        QTest::newRow("the user's offscreen choice stands without any display")
            << QByteArray() << QByteArray() << QByteArray("offscreen") << QByteArray();
        QTest::newRow("no display at all leaves Qt to say so") << QByteArray() << QByteArray() << QByteArray()
                                                               << QByteArray();
    }
    void choice()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, chosen);
        // The braces fill the fields by position: Wayland display, X display, then the platform
        // asked for.
        QCOMPARE(desktop::qtPlatformFor({waylandDisplay, display, qpaPlatform}), chosen);
    }

    // Asking is done through the environment Qt reads when it starts.
    void choosingSetsWhatQtReads()
    {
        // Starts from an unset variable, so the xcb found afterwards can only come from the call.
        qunsetenv("QT_QPA_PLATFORM");
        desktop::choosePlatform({"wayland-0", ":0", {}});
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // An empty choice must not be written back: storing it would wipe out the user's
        // offscreen.
        desktop::choosePlatform({"wayland-0", ":0", "offscreen"});
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

// The guiless main creates no QGuiApplication, so no platform plugin is loaded and the test may
// change the variable freely.
QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"

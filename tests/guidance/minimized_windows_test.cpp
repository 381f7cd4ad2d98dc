// A window the user minimized comes back when the program shows it again,
// restored or maximized as it was: the welcome window's buttons, the cycle.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "started_program.h"
#include "test_main.h"

class MinimizedWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The maximized column holds both before minimizing and after the return. hiddenMeanwhile adds
    // a hide between the two, as the cycle does with its own windows.
    void showingBringsItBack_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("hiddenMeanwhile");
        QTest::newRow("settings window, shown again") << "Form4" << false << false;
        QTest::newRow("methods window, shown again maximized") << "Form6" << true << false;
        QTest::newRow("help window, shown again maximized") << "Form7" << true << false;
        QTest::newRow("welcome window, shown again") << "Form9" << false << false;
        QTest::newRow("main window, shown again") << "Form1" << false << false;
        QTest::newRow("main window, hidden and shown by the cycle") << "Form1" << false << true;
        QTest::newRow("break window, hidden and shown by the cycle maximized") << "Form3" << true << true;
    }
    void showingBringsItBack()
    {
        QFETCH(QString, form);
        QFETCH(bool, maximized);
        QFETCH(bool, hiddenMeanwhile);
        StartedProgram program;
        const std::string name = form.toStdString();
        // Loads the window if start-up has not done so already. The reference is kept through
        // minimizing and hiding, so both must leave the window loaded.
        ui::Form &window = program.windows.show(name);
        QCOMPARE(window.isMaximized(), maximized);

        // Adds the minimized flag to the present state. Setting that flag alone would erase the
        // maximized one, and the last check would then fail for the maximized rows.
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        if (hiddenMeanwhile)
            program.windows.hide(name);
        // show must return the window that was minimized, not load another in its place.
        QCOMPARE(&program.windows.show(name), &window);

        QVERIFY(window.isVisible());
        QVERIFY2(!window.isMinimized(), "the window comes back from the minimized state");
        // Clearing the minimized flag must leave the maximized one as it was, in either direction.
        QCOMPARE(window.isMaximized(), maximized);
    }
};

ARDENVUE_TEST_MAIN(MinimizedWindowsTest)
#include "minimized_windows_test.moc"

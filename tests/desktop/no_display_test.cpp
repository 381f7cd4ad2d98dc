// The program started where it has no display: one line that says what to do,
// and a plain failing exit, not Qt's abort.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built program as a child process in an environment stripped of its displays, then
// checks how it ends and what it prints. Each row adds the variables for one kind of missing
// display and names the reason expected in the message. The child process keeps an abort of the
// program from ending the test itself.
class NoDisplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY and no WAYLAND_DISPLAY")
            << QStringList{} << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        QTest::newRow("a DISPLAY no X server answers")
            << QStringList{"DISPLAY=:8731"} << "the X display \":8731\" does not answer";
        QTest::newRow("a WAYLAND_DISPLAY no compositor answers")
            << QStringList{"WAYLAND_DISPLAY=wayland-8731"} << "the Wayland display \"wayland-8731\" does not answer";
        // Naming the platform outright must not skip the display check: the reason is the same as
        // with DISPLAY alone.
        QTest::newRow("X11 asked for outright with no X server")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:8731"} << "the X display \":8731\" does not answer";
    }
    void endsWithOneLine()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // The session running the test may have a working display; left in, these variables would
        // let the program start normally.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            variables.remove(QString::fromLatin1(name));
        // Wayland socket names are looked up in this directory. A fresh empty one makes sure no
        // compositor is found there.
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Splits at the first equals sign, so a value may itself contain one.
        for (const QString &variable : environment)
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));

        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(QStringLiteral(ARDENVUE_PROGRAM), {});
        // Also false when the program couldn't be started at all, so a wrong path fails here and
        // not at the exit code.
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        // Exactly one newline: the message is complete, and no library adds lines of its own.
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.startsWith("ardenvue: no display to show its windows on (" + reason + ")"), qPrintable(said));
        // Advice the user can follow where they sit, not a display nobody sees.
        QVERIFY2(said.endsWith("); start " ARDENVUE_PROGRAM " in your desktop session\n"), qPrintable(said));
        QVERIFY2(!said.contains("xvfb", Qt::CaseInsensitive), qPrintable(said));
        // Standard output is captured apart from standard error, so the message has to go to the
        // latter alone.
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"

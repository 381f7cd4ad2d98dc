// The help window, opened as the user opens it, from the welcome window that
// start-up leaves on screen; its buttons share their windows with the
// welcome window's.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form7.h"
#include "started_program.h"
#include "test_main.h"

#include <QPointer>

using guidance::Form7;

namespace {

// The program three seconds in, with the help window opened from the welcome window.
struct HelpOpen : StartedProgram {
    // The StartedProgram base has run first, so the rig is started and the windows are defined
    // before the clock moves. runUntil must come before the click, because welcome() dereferences
    // a lookup that succeeds only once start-up has opened that window.
    HelpOpen()
    {
        rig.runUntil(3000);
        clickButton(welcome(), "Help");
    }
    // Looks the window up afresh at each call, so after a close and a reopening it gives the new
    // window. Call it only while the help window is open: the result of find is dereferenced
    // unchecked.
    Form7 &help() const { return *windows.find<Form7>(); }
};

} // namespace

// Each test builds its own HelpOpen as a local, so the program and its windows are gone before
// cleanup runs. Qt Test calls a test once per row of its _data function, and cleanup follows each
// row.
class HelpWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Windows handed to deleteLater are destroyed here, without waiting for an event loop, so
        // that leftovers of one test can't be counted in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(visibleWindows().isEmpty(), "a window outlived its test");
    }

    void opensMaximizedAndKeepsWhatTheUserMadeOfIt()
    {
        HelpOpen program;
        // A QPointer turns null when its window is destroyed. The comparison after the second
        // click therefore fails for a replacement window, even one allocated at the same address.
        QPointer<Form7> help = &program.help();
        QVERIFY(help->isMaximized());
        QVERIFY(QTest::qWaitForWindowActive(help));
        // visibleWindows returns sorted names, so the expected list must be in name order too. It
        // is compared whole: one more visible top-level window, or a second copy, fails the test.
        QCOMPARE(visibleWindows(), (QStringList{"Form7", "Form9"}));

        // Restored by the user, then asked for again: the same window, as it was left.
        help->showNormal();
        clickButton(program.welcome(), "Help");
        QCOMPARE(program.windows.find<Form7>(), help.data());
        QVERIFY(!help->isMaximized());
        // The second click must only show the window. The count is still the 1 from the opening in
        // HelpOpen's constructor.
        QCOMPARE(program.loadsOf("Form7"), 1);

        // After Cancel, a fresh one, maximized again.
        QTest::mouseClick(&help->button("Command2"), Qt::LeftButton);
        // The registry must forget the window during the click itself; no deferred deletion is
        // flushed before this check. The next click then has to load again, which raises the count
        // from 1 to 2.
        QVERIFY(!program.windows.find<Form7>());
        clickButton(program.welcome(), "Help");
        QCOMPARE(program.loadsOf("Form7"), 2);
        QVERIFY(program.help().isVisible());
        QVERIFY(program.help().isMaximized());
    }

    void buttonsShareTheirWindowsWithTheWelcomeWindow_data()
    {
        QTest::addColumn<QString>("button");  // the same name in both windows
        QTest::addColumn<QString>("window");
        QTest::newRow("settings") << "Settings" << "Form4";
        QTest::newRow("refresh-rate guide") << "Refresh" << "Form8";
        QTest::newRow("methods") << "Methods" << "Form6";
    }
    // Clicks the same button in the help window, the welcome window and the help window again, and
    // expects one window, loaded once, to answer all three.
    void buttonsShareTheirWindowsWithTheWelcomeWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        HelpOpen program;
        QStringList onScreen{window, "Form7", "Form9"};
        // Needed to match the sorted result of visibleWindows: the row for Form8 starts as Form8,
        // Form7, Form9 and becomes Form7, Form8, Form9.
        onScreen.sort();

        clickButton(program.help(), button);
        QPointer<ui::Form> opened = program.windows.find(window.toStdString());
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowActive(opened));
        // The help window stays open behind it.
        QCOMPARE(visibleWindows(), onScreen);

        // The welcome window's button brings the same window forward...
        program.welcome().activateWindow();
        // The welcome window has to be active before the click. Otherwise the shared window might
        // still be active from its opening, and the wait after the click would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&program.welcome()));
        clickButton(program.welcome(), button);
        QCOMPARE(program.windows.find(window.toStdString()), opened.data());
        QVERIFY(QTest::qWaitForWindowActive(opened));

        // ...and so does the help window's, again.
        program.help().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.help()));
        clickButton(program.help(), button);
        QCOMPARE(program.windows.find(window.toStdString()), opened.data());
        QVERIFY(QTest::qWaitForWindowActive(opened));

        QCOMPARE(program.loadsOf(window), 1);
        // A second copy would put its name in the list twice, so this also rules out duplicates on
        // screen.
        QCOMPARE(visibleWindows(), onScreen);
    }

    // Tells a window merely shown again from one loaded again: the clicked Option2 exists only in
    // the window, while the file now holds 45 minutes, which a new load would turn into Option3.
    void settingsWindowOpenedElsewhereKeepsItsUnconfirmedChoice()
    {
        HelpOpen program;
        clickButton(program.welcome(), "Settings");
        ui::Form *settingsWindow = program.windows.find("Form4");
        QVERIFY(settingsWindow);
        QTest::mouseClick(&settingsWindow->option("Option2"), Qt::LeftButton);
        // The file changes behind the window's back: only a second load would see it.
        settings::WriteSettingCode(settings::SettingCode::Minutes45);

        clickButton(program.help(), "Settings");
        QCOMPARE(program.windows.find("Form4"), settingsWindow);
        QVERIFY2(settingsWindow->option("Option2").isChecked(), "the unconfirmed choice was lost");
        QVERIFY2(!settingsWindow->option("Option3").isChecked(), "the file was read again");
        // The same address alone could belong to a window destroyed and allocated again; the load
        // count excludes that.
        QCOMPARE(program.loadsOf("Form4"), 1);
    }

    void closingItClosesOnlyTheHelpWindow_data()
    {
        QTest::addColumn<bool>("throughTheFrame");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window frame") << true;
    }
    void closingItClosesOnlyTheHelpWindow()
    {
        QFETCH(bool, throughTheFrame);
        HelpOpen program;
        for (const char *button : {"Settings", "Refresh", "Methods"})
            clickButton(program.help(), button);
        // Taken after the three windows are open and just before the close, so that a difference
        // at the end can come only from closing the help window.
        const int stage = program.rig.enabledStage();

        if (throughTheFrame)
            program.help().close();
        else
            QTest::mouseClick(&program.help().button("Command2"), Qt::LeftButton);
        // Completes the deletion of the help window before looking at the others, so a window that
        // went down with it would be missing from the list below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!program.windows.find<Form7>());
        QCOMPARE(visibleWindows(), (QStringList{"Form4", "Form6", "Form8", "Form9"}));
        QCOMPARE(program.rig.enabledStage(), stage);
    }

    void keysReachOnlyTheCancelButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("onScreen");
        QTest::newRow("Enter presses Cancel") << int(Qt::Key_Return) << QStringList{"Form9"};
        QTest::newRow("Space presses Cancel") << int(Qt::Key_Space) << QStringList{"Form9"};
        QTest::newRow("Esc does nothing") << int(Qt::Key_Escape) << QStringList{"Form7", "Form9"};
    }
    void keysReachOnlyTheCancelButton()
    {
        QFETCH(int, key);
        QFETCH(QStringList, onScreen);
        HelpOpen program;
        // Qt gives keyboard focus to a widget of the active window, so without this wait
        // focusWidget could be null.
        QVERIFY(QTest::qWaitForWindowActive(&program.help()));
        QCOMPARE(QApplication::focusWidget(), &program.help().button("Command2"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(visibleWindows(), onScreen);
    }

    void overlapsHideNoText_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QPoint>("point");  // in the container, in pixels
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("behind");
        QTest::newRow("Label19 over the right end of Label11") << "Frame3" << QPoint(300, 45) << "Label19" << "Label11";
        QTest::newRow("Frame1 over the bottom edge of Label4") << "" << QPoint(100, 320) << "Frame1" << "Label4";
        QTest::newRow("Label14 over the bottom edge of Label12")
            << "Frame2" << QPoint(100, 70) << "Label14" << "Label12";
        QTest::newRow("Label15 over the bottom edge of Label14")
            << "Frame2" << QPoint(100, 100) << "Label15" << "Label14";
        QTest::newRow("Label23 over the bottom edge of Label10")
            << "Frame4" << QPoint(100, 80) << "Label23" << "Label10";
    }
    // Checks the stacking order at one point of each overlap. An empty container name stands for
    // the help window itself; otherwise the point is relative to the named frame.
    void overlapsHideNoText()
    {
        QFETCH(QString, container);
        QFETCH(QPoint, point);
        QFETCH(QString, front);
        QFETCH(QString, behind);
        HelpOpen program;
        // The cast gives both branches the common type QWidget; a form and a frame could not
        // otherwise meet in one conditional expression.
        const QWidget &parent = container.isEmpty() ? static_cast<QWidget &>(program.help())
                                                    : program.help().frame(qPrintable(container));
        QWidget *behindControl = parent.findChild<QWidget *>(behind);
        // Proves that the covered control really reaches the point. Without it a row would still
        // pass after the controls had been moved apart. geometry() is relative to the control's
        // direct parent, so the control must sit directly in the container.
        QVERIFY(behindControl && behindControl->geometry().contains(point));
        // childAt descends into nested controls, so for Frame1 the point must also miss the
        // controls inside that frame.
        QCOMPARE(parent.childAt(point)->objectName(), front);
    }

    void coveredAndOneLineTextsFitInTheSubstituteFont_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("coveredBy");  // empty: the label's own width
        QTest::newRow("Label11 ends before Label19 begins") << "Frame3" << "Label11" << "Label19";
        QTest::newRow("the e-mail line fits its one line") << "Frame4" << "Label23" << "";
    }
    void coveredAndOneLineTextsFitInTheSubstituteFont()
    {
        QFETCH(QString, frame);
        QFETCH(QString, label);
        QFETCH(QString, coveredBy);
        HelpOpen program;
        const ui::Frame &container = program.help().frame(qPrintable(frame));
        const ui::Label &text = program.help().label(qPrintable(label));
        // Both x positions count from the frame's left edge, so their difference is the uncovered
        // width: a label at 10 with its cover at 200 would have 190 pixels. Exactly filling the
        // room is accepted.
        const int room = coveredBy.isEmpty() ? text.width()
                                             : container.findChild<QWidget *>(coveredBy)->x() - text.x();
        const int needed = text.fontMetrics().horizontalAdvance(text.text());
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 px of text in %2 px").arg(needed).arg(room)));
    }
};

// The test class is declared in a .cpp file, so its meta-object code comes from the .moc included
// below; Qt Test finds the slots through it.
ARDENVUE_TEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

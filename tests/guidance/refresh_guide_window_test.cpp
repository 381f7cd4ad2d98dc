// The refresh-rate guide, driven as a user drives it: one "Cancel" that keys
// reach only through the focus, and content that every opening shows again.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form8.h"
#include "test_main.h"
#include "window_driver.h"

#include <QAccessible>
#include <QSignalSpy>

using guidance::Form8;

using testing::flushUnloads;
using testing::focusName;
using testing::pressKey;
using testing::restoreToDesignSize;

// The registry member outlives the single tests, so init and cleanup replace its windows around
// each test and each row.
class RefreshGuideWindowTest : public QObject {
    Q_OBJECT

    testing::WindowsPerTest registry_;

    // Waits for activation because focus and key presses need an active window. A timeout gives
    // only a warning here, since a QVERIFY can't return the reference.
    Form8 &open()
    {
        Form8 &form = registry_.windows().show<Form8>();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the guide window did not become active");
        return form;
    }

private Q_SLOTS:
    void init() { registry_.fresh(); }
    void cleanup() { registry_.discard(); }

    void closingUnloadsAndTheNextOpeningIsFresh_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel clicked") << "click";
        QTest::newRow("Enter on Cancel") << "enter";
        QTest::newRow("Space on Cancel") << "space";
        QTest::newRow("closed through the window frame") << "frame";
    }
    void closingUnloadsAndTheNextOpeningIsFresh()
    {
        QFETCH(QString, how);
        // The spy must exist before the first opening, or that load would be missed and the final
        // count would be 1 instead of 2.
        QSignalSpy loads(&registry_.windows(), &ui::Windows::loaded);
        Form8 &form = open();
        QVERIFY(form.isMaximized());
        QCOMPARE(focusName(), QString("Command2"));

        testing::closeAs(how, form);
        QVERIFY(testing::visibleWindowsOf(Form8::kName).isEmpty());
        // Closing takes the window out of the registry at once, ahead of the flush below. The form
        // reference is not used after this point.
        QVERIFY(!registry_.windows().find<Form8>());
        flushUnloads();

        Form8 &again = open();
        QCOMPARE(loads.count(), 2);
        QVERIFY(again.isMaximized());
        QCOMPARE(focusName(), QString("Command2"));
        QCOMPARE(testing::visibleWindowsOf(Form8::kName), QList<QWidget *>{&again});
    }

    void escapeTabAndClicksOnTheContentLeaveItAsItIs()
    {
        Form8 &form = open();
        pressKey(Qt::Key_Escape);
        // With a single stop in the ring, Tab must lead from Cancel back to Cancel.
        pressKey(Qt::Key_Tab);  // "Cancel" is the only stop
        QCOMPARE(focusName(), QString("Command2"));
        for (const char *control : {"Label1", "Label7", "Image2", "Image4"})
            QTest::mouseClick(form.findChild<QWidget *>(control), Qt::LeftButton);
        QCOMPARE(focusName(), QString("Command2"));
        // Carries out an unload that Escape or a click might have scheduled, so the check below
        // can't pass too early.
        flushUnloads();
        QCOMPARE(testing::visibleWindowsOf(Form8::kName), QList<QWidget *>{&form});
    }

    void openingWhileOpenShowsTheSameWindow()
    {
        QSignalSpy loads(&registry_.windows(), &ui::Windows::loaded);
        Form8 &form = open();
        // The help window opens it while the welcome window's copy is open.
        QCOMPARE(&registry_.windows().show<Form8>(), &form);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(testing::visibleWindowsOf(Form8::kName), QList<QWidget *>{&form});
    }

    void stepOneKeepsItsTab()
    {
        const QString step = open().label("Label7").text();
        // The prefix has 35 characters and the ending 11. They share the quote and the tab after
        // it, so 35 + 11 - 2 = 44 leaves no room for other text between them.
        QCOMPARE(step.size(), 44);
        QVERIFY2(step.startsWith("1.     Go to Start -- > Run -- > \"\t"), qPrintable(step));
        QVERIFY(step.endsWith("\"\tdesk.cpl\""));
    }

    void cancelHasANameToAnnounce()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&open().button("Command2"));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Cancel"));
    }

    // Image3 covers x 600 to 899 and y 450 to 699, Image4 x 750 to 1049 and y 440 to 689. So 800,
    // 500 lies in both, 650, 600 is left of Image4, and 800, 695 is below it. Label9 ends at y 50
    // and Image2 begins at 40, so 45 lies in both and 25 only in the label.
    void overlapsShowTheDesignedControlInFront_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("front");
        // Image3 at 600, 450 and Image4 at 750, 440, both 300 x 250;
        // Label9 at 660, 20, 421 x 31 and Image2 at 890, 40.
        QTest::newRow("Image4 over most of Image3") << QPoint(800, 500) << "Image4";
        QTest::newRow("Image3's left part with its button") << QPoint(650, 600) << "Image3";
        QTest::newRow("Image3's strip below Image4") << QPoint(800, 695) << "Image3";
        QTest::newRow("Image2 over the bottom of Label9's box") << QPoint(950, 45) << "Image2";
        QTest::newRow("Label9's text line beside it") << QPoint(950, 25) << "Label9";
    }
    void overlapsShowTheDesignedControlInFront()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, front);
        Form8 &form = open();
        // Undoes the maximized opening, because the points are measured at design size.
        restoreToDesignSize(form);
        QWidget *hit = form.childAt(point);
        QVERIFY(hit);
        QCOMPARE(hit->objectName(), front);
    }
};

ARDENVUE_TEST_MAIN(RefreshGuideWindowTest)
#include "refresh_guide_window_test.moc"

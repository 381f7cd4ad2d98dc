// The methods window, driven as a user drives it: picture buttons choose the
// panel, "Cancel" or the window frame close it, keys reach only the focus.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form6.h"
#include "test_main.h"
#include "window_driver.h"

#include <QAccessible>

using guidance::Form6;

namespace {

// Where every visible panel stands, in the window's client area.
const QPoint kPanelSpot(ui::pixels(3480), ui::pixels(1080));

// The order here is the order in which visiblePanels reports names, should more than one panel be
// visible.
const char *const kPanels[] = {"Frame1", "Frame2", "Frame3"};

// Translates the caption used in the test rows into the control name that the form looks up. Text
// other than the first two captions gives Command4, so a misspelt caption in a row would click
// that button without a complaint.
QString buttonOf(const QString &panel)
{
    if (panel == "Palm Method")
        return QStringLiteral("Command1");
    if (panel == "Look Outside")
        return QStringLiteral("Command3");
    return QStringLiteral("Command4");
}

// Returns every visible panel rather than the first, so that two panels shown at once, or none,
// make a comparison fail. isVisible is also false for a panel whose window is hidden.
QStringList visiblePanels(const Form6 &form)
{
    QStringList visible;
    for (const char *panel : kPanels) {
        if (form.frame(panel).isVisible())
            visible << QLatin1StringView(panel);
    }
    return visible;
}

using testing::flushUnloads;
using testing::focusName;
using testing::pressKey;
using testing::restoreToDesignSize;

} // namespace

class MethodsWindowTest : public QObject {
    Q_OBJECT

    testing::WindowsPerTest registry_;

    // Loads the window or shows the one already open, then waits until it is active, since the
    // keyboard tests depend on its focus. It must return a reference, so it warns instead of using
    // QVERIFY, which returns without a value.
    Form6 &open()
    {
        Form6 &form = registry_.windows().show<Form6>();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the methods window did not become active");
        return form;
    }

    // Compares the whole list, so a panel left visible behind the right one is caught as well. A
    // failure is recorded and ends this helper, but the calling test goes on to its next line.
    static void expectOnlyPanel(const Form6 &form, const char *panel)
    {
        QCOMPARE(visiblePanels(form), QStringList{QLatin1StringView(panel)});
        // mapTo gives the panel's top-left corner in the window's coordinates, whatever parents
        // lie between them.
        QCOMPARE(form.frame(panel).mapTo(&form, QPoint(0, 0)), kPanelSpot);
    }

private Q_SLOTS:
    // Runs before each row as well as each test, so a panel chosen in one row can't be the
    // starting state of the next.
    void init() { registry_.fresh(); }
    void cleanup() { registry_.discard(); }

    void opensMaximizedOnPalmMethodWithCancelFocused()
    {
        Form6 &form = open();
        QVERIFY(form.isMaximized());
        expectOnlyPanel(form, "Frame1");
        QCOMPARE(focusName(), QString("Command2"));
    }

    void lastPictureButtonClickedChoosesThePanel_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Palm Method again") << QStringList{"Palm Method"} << "Frame1";
        QTest::newRow("Look Outside") << QStringList{"Look Outside"} << "Frame2";
        QTest::newRow("Position") << QStringList{"Position"} << "Frame3";
        QTest::newRow("Look Outside twice") << QStringList{"Look Outside", "Look Outside"} << "Frame2";
        QTest::newRow("back to Palm Method") << QStringList{"Position", "Palm Method"} << "Frame1";
        QTest::newRow("Position after Look Outside") << QStringList{"Look Outside", "Position"} << "Frame3";
        QTest::newRow("Look Outside after Position") << QStringList{"Position", "Look Outside"} << "Frame2";
        // Clicks Command4, Command3, Command1, Command3 and Command4 in turn. Panels two and three
        // are both shown, hidden and shown again, and the last click must leave Frame3 alone at
        // the common spot.
        QTest::newRow("every panel, then Position again")
            << QStringList{"Position", "Look Outside", "Palm Method", "Look Outside", "Position"} << "Frame3";
        QTest::newRow("Look Outside after both moved")
            << QStringList{"Look Outside", "Position", "Palm Method", "Look Outside"} << "Frame2";
    }
    void lastPictureButtonClickedChoosesThePanel()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, panel);
        Form6 &form = open();
        for (const QString &click : clicks)
            QTest::mouseClick(&form.button(qPrintable(buttonOf(click))), Qt::LeftButton);
        expectOnlyPanel(form, qPrintable(panel));
        // The same window must still be the one visible copy: a picture button neither closes it
        // nor opens another.
        QCOMPARE(testing::visibleWindowsOf(Form6::kName), QList<QWidget *>{&form});
    }

    void closingDiscardsThePanelForTheNextOpening_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel clicked") << "click";
        QTest::newRow("Enter on Cancel") << "enter";
        QTest::newRow("Space on Cancel") << "space";
        QTest::newRow("closed through the window frame") << "frame";
    }
    void closingDiscardsThePanelForTheNextOpening()
    {
        QFETCH(QString, how);
        Form6 &form = open();
        // Leaves Frame3 showing, so that finding Frame1 after the reopening proves a reset. The
        // click also moves the focus away from Cancel, which the Enter and Space rows need back.
        QTest::mouseClick(&form.button("Command4"), Qt::LeftButton);
        pressKey(Qt::Key_Tab);  // from the last picture button round to "Cancel"
        QCOMPARE(focusName(), QString("Command2"));

        testing::closeAs(how, form);
        QVERIFY(testing::visibleWindowsOf(Form6::kName).isEmpty());
        // The registry must have dropped the window already, before the pending unloads are
        // flushed. From here on the old reference must not be used.
        QVERIFY(!registry_.windows().find<Form6>());
        flushUnloads();

        Form6 &again = open();
        expectOnlyPanel(again, "Frame1");
        QCOMPARE(focusName(), QString("Command2"));
    }

    void escapeLeavesTheWindowAsItIs()
    {
        Form6 &form = open();
        // Frame2 is not the opening panel, so a window that was closed and loaded again would be
        // noticed at the end.
        QTest::mouseClick(&form.button("Command3"), Qt::LeftButton);
        pressKey(Qt::Key_Escape);  // on the picture button the click focused
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Tab);
        // Two tabs lead from Command3 over Command4 to Cancel. Escape is then tried there too,
        // because a dialog's cancel button might be expected to answer it.
        QCOMPARE(focusName(), QString("Command2"));
        pressKey(Qt::Key_Escape);
        // An unload that Escape had only scheduled would be carried out here, before the window is
        // checked.
        flushUnloads();
        QCOMPARE(testing::visibleWindowsOf(Form6::kName), QList<QWidget *>{&form});
        expectOnlyPanel(form, "Frame2");
    }

    void openingWhileOpenBringsTheSameWindowAndPanel()
    {
        Form6 &form = open();
        QTest::mouseClick(&form.button("Command3"), Qt::LeftButton);
        // The help window opens it while the welcome window's copy is open.
        QCOMPARE(&registry_.windows().show<Form6>(), &form);
        // Showing an open window must neither add a copy nor return to Frame1, which the check
        // after this one would reveal.
        QCOMPARE(testing::visibleWindowsOf(Form6::kName), QList<QWidget *>{&form});
        expectOnlyPanel(form, "Frame2");
    }

    void tabVisitsTheButtonsOnlyAndKeysPressTheFocusedOne()
    {
        Form6 &form = open();
        QStringList visited{focusName()};
        for (int i = 0; i < 4; ++i) {
            pressKey(Qt::Key_Tab);
            visited << focusName();
        }
        // Four tabs from Cancel come back to Cancel, so the ring holds these four buttons and no
        // label, picture or panel.
        QCOMPARE(visited, (QStringList{"Command2", "Command1", "Command3", "Command4", "Command2"}));

        // Backwards from Cancel comes Command4, where Enter shows Frame3; one more step back is
        // Command3, where Space shows Frame2. Each key thus changes the panel, and a key that did
        // nothing would be noticed.
        pressKey(Qt::Key_Backtab);
        QCOMPARE(focusName(), QString("Command4"));
        pressKey(Qt::Key_Return);
        expectOnlyPanel(form, "Frame3");
        pressKey(Qt::Key_Backtab);
        pressKey(Qt::Key_Space);
        expectOnlyPanel(form, "Frame2");
        QCOMPARE(testing::visibleWindowsOf(Form6::kName), QList<QWidget *>{&form});
    }

    void clicksOnTextsPicturesAndPanelsChangeNothing()
    {
        Form6 &form = open();
        for (const char *control : {"Label1", "Frame1", "Label4", "Image2", "Image4"})
            QTest::mouseClick(form.findChild<QWidget *>(control), Qt::LeftButton);
        // Had one of the clicked controls accepted focus by mouse, Cancel would have lost it.
        QCOMPARE(focusName(), QString("Command2"));
        expectOnlyPanel(form, "Frame1");
    }

    // Goes by focus policy instead of a list of names, so a focusable control added later is
    // covered too. A name made of spaces counts as missing, and the failure message gives the
    // control's object name.
    void everyFocusableControlHasANameToAnnounce()
    {
        Form6 &form = open();
        for (QWidget *control : form.findChildren<QWidget *>()) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }

    // Points are in the window's client area at design size. Label4's row is 600, 55 in the panel,
    // so 890, 145 in the window: below the label's top at 50 and above the picture's top at 100.
    // Cancel covers rows 40 to 90, as 40 + 51 - 1 = 90.
    void overlapsShowTheDesignedControlInFront_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("front");
        // Frame1 stands at 290, 90; Label4 at 500, 50 in it, Image2 at 590, 100.
        QTest::newRow("Image2 over the strip below Label4's text") << QPoint(290 + 600, 90 + 105) << "Image2";
        QTest::newRow("Label4's text line above the picture") << QPoint(290 + 600, 90 + 55) << "Label4";
        // Cancel stands at 1080, 40 and is 51 high: its bottom row is the panels' top row.
        QTest::newRow("Cancel's bottom border over the panel") << QPoint(1080 + 5, 90) << "Command2";
        QTest::newRow("Cancel's bottom border, right corner") << QPoint(1080 + 120, 90) << "Command2";
    }
    void overlapsShowTheDesignedControlInFront()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, front);
        Form6 &form = open();
        // The window opens maximized, while the points in the rows are design coordinates, so the
        // size has to be restored before the hit test.
        restoreToDesignSize(form);
        QWidget *hit = form.childAt(point);
        // childAt returns null where only the form's background lies, so this must precede the use
        // of the name.
        QVERIFY(hit);
        QCOMPARE(hit->objectName(), front);
    }
};

ARDENVUE_TEST_MAIN(MethodsWindowTest)
#include "methods_window_test.moc"

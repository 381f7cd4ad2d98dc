// The welcome window through the real start-up: the main window's load opens
// it, the break cycle runs on in virtual time, and the user clicks its picture
// buttons and presses keys.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "moments.h"
#include "started_program.h"
#include "test_main.h"

#include <QPointer>

namespace {

// Windows in the order they were shown, as the window system learns of them.
class ShowOrder final : public QObject {
public:
    ShowOrder() { qApp->installEventFilter(this); }
    ~ShowOrder() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            shown << widget->objectName();
        return false;
    }
};

// The timeline rows that show or hide a window, without the label texts.
QStringList windowRows(const QStringList &timeline)
{
    QStringList rows;
    for (const QString &row : timeline) {
        if (!row.contains(u'='))
            rows << row;
    }
    return rows;
}

} // namespace

class WelcomeWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(visibleWindows().isEmpty(), "a window outlived its test");
    }

    void startUpShowsTheWelcomeWindowBehindTheMainWindow()
    {
        ShowOrder order;
        StartedProgram program;
        // Shown first, then covered by the main window, which is shown last.
        QCOMPARE(order.shown, (QStringList{"Form9", "Form1"}));
        QCOMPARE(visibleWindows(), (QStringList{"Form1", "Form9"}));

        program.rig.take();
        program.rig.runUntil(3000);
        QCOMPARE(program.rig.take(), QStringList{"3000 Form1 hidden"});
        QCOMPARE(visibleWindows(), QStringList{"Form9"});
        QCOMPARE(program.loadsOf("Form9"), 1);
    }

    void buttonsOpenOneCopyOfTheirWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("help button opens the help window") << "Help" << "Form7";
        QTest::newRow("refresh button opens the refresh-rate guide") << "Refresh" << "Form8";
        QTest::newRow("settings button opens the settings window") << "Settings" << "Form4";
        QTest::newRow("methods button opens the methods window") << "Methods" << "Form6";
    }
    void buttonsOpenOneCopyOfTheirWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        StartedProgram program;
        program.rig.runUntil(3000);

        clickButton(program.welcome(), button);
        QPointer<ui::Form> opened = program.windows.find(window.toStdString());
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowActive(opened));
        QCOMPARE(visibleWindows(), (QStringList{window, "Form9"}));

        // Back to the welcome window, and the same button again: the same
        // window comes to the front, not a second one, and it is not reloaded.
        program.welcome().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.welcome()));
        clickButton(program.welcome(), button);
        QCOMPARE(program.windows.find(window.toStdString()), opened.data());
        QVERIFY(QTest::qWaitForWindowActive(opened));
        QCOMPARE(program.loadsOf(window), 1);
        QCOMPARE(visibleWindows(), (QStringList{window, "Form9"}));
    }

    void overlappingButtonsTakeTheClickOfTheOneInFront_data()
    {
        QTest::addColumn<QPoint>("point");  // in the client area, in pixels
        QTest::addColumn<QString>("window");
        QTest::newRow("help lies over the refresh button's right edge") << QPoint(630, 50) << "Form7";
        QTest::newRow("refresh just left of the overlap") << QPoint(629, 50) << "Form8";
        QTest::newRow("settings lies over the methods button's left edge") << QPoint(620, 290) << "Form4";
        QTest::newRow("methods just right of the overlap") << QPoint(621, 290) << "Form6";
    }
    void overlappingButtonsTakeTheClickOfTheOneInFront()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, window);
        StartedProgram program;
        program.rig.runUntil(3000);
        // Through the window system, which hands the click to the control on top.
        QTest::mouseClick(program.welcome().windowHandle(), Qt::LeftButton, {}, point);
        QCOMPARE(visibleWindows(), (QStringList{window, "Form9"}));
    }

    void settingsWindowKeepsItsUnconfirmedChoice()
    {
        StartedProgram program;
        program.rig.runUntil(3000);
        clickButton(program.welcome(), "Settings");
        ui::Form *settingsWindow = program.windows.find("Form4");
        QVERIFY(settingsWindow);
        QVERIFY(settingsWindow->option("Option1").isChecked());

        QTest::mouseClick(&settingsWindow->option("Option3"), Qt::LeftButton);
        // The file changes behind the window's back: only a second load would see it.
        settings::WriteSettingCode(settings::SettingCode::Minutes60);
        program.welcome().activateWindow();
        clickButton(program.welcome(), "Settings");

        QCOMPARE(program.windows.find("Form4"), settingsWindow);
        QVERIFY2(settingsWindow->option("Option3").isChecked(), "the unconfirmed choice was lost");
        QVERIFY2(!settingsWindow->option("Option4").isChecked(), "the file was read again");
        QCOMPARE(program.loadsOf("Form4"), 1);
    }

    void closingItLeavesTheOtherWindowsAndTheCycle_data()
    {
        QTest::addColumn<bool>("throughTheFrame");
        QTest::newRow("close box") << false;
        QTest::newRow("window frame") << true;
    }
    void closingItLeavesTheOtherWindowsAndTheCycle()
    {
        QFETCH(bool, throughTheFrame);
        StartedProgram program;
        program.rig.runUntil(5000);
        clickButton(program.welcome(), "Help");
        clickButton(program.welcome(), "Methods");
        program.rig.take();

        if (throughTheFrame)
            program.welcome().close();
        else
            clickButton(program.welcome(), "Close");
        program.rig.observe();
        QVERIFY(!program.windows.find<guidance::Form9>());
        QCOMPARE(visibleWindows(), (QStringList{"Form6", "Form7"}));

        // A whole cycle and the start of the next: the breaks come on time and
        // the welcome window never returns.
        constexpr cycle::Moments at = cycle::momentsOf(settings::SettingCode::Minutes20);
        program.rig.runUntil(at.mainWindowAgain + at.mainWindowHidden);
        const auto row = [](qint64 ms, const char *event) { return QStringLiteral("%1 %2").arg(ms).arg(event); };
        const QStringList expected{
            "5000 Form9 hidden",
            row(at.notice, "Form2 shown"),
            row(at.breakWindow, "Form2 hidden"),
            row(at.breakWindow, "Form3 shown"),
            row(at.mainWindowAgain, "Form1 shown"),
            row(at.mainWindowAgain, "Form3 hidden"),
            row(at.mainWindowAgain + at.mainWindowHidden, "Form1 hidden"),
        };
        const QStringList actual = windowRows(program.rig.take());
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
        QCOMPARE(program.loadsOf("Form9"), 1);
        QCOMPARE(visibleWindows(), (QStringList{"Form6", "Form7"}));
    }

    void keysReachOnlyTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("onScreen");
        QTest::newRow("Enter presses the refresh button") << int(Qt::Key_Return) << QStringList{"Form8", "Form9"};
        QTest::newRow("Space presses the refresh button") << int(Qt::Key_Space) << QStringList{"Form8", "Form9"};
        QTest::newRow("Esc does nothing") << int(Qt::Key_Escape) << QStringList{"Form9"};
    }
    void keysReachOnlyTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(QStringList, onScreen);
        StartedProgram program;
        program.rig.runUntil(3000);
        // The offscreen platform activates the main window too, which a desktop
        // does not: the user gives the welcome window the keyboard by its title bar.
        program.welcome().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.welcome()));
        // The keyboard is on the first button in tab order.
        QCOMPARE(QApplication::focusWidget(), &program.welcome().button("Command2"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(visibleWindows(), onScreen);
    }
};

ARDENVUE_TEST_MAIN(WelcomeWindowTest)
#include "welcome_window_test.moc"

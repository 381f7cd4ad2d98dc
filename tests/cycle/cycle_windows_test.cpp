// The cycle windows as a person meets them: at the front, without taking the
// keyboard from the application being typed into.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "moments.h"
#include "settings_file.h"
#include "test_main.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// No settings file is written: the cycle runs the default code's times.
constexpr cycle::Moments kMoments = cycle::momentsOf(settings::kDefaultCode);

} // namespace

class CycleWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void init() { settings::setSettingsDirectory(dir_.path()); }

    void showingACycleWindowLeavesTheKeyboardWhereItIs()
    {
        // The offscreen platform activates every window it shows; only a
        // real window manager can tell. CTest runs this on Xvfb with openbox.
        if (QGuiApplication::platformName() == QLatin1StringView("offscreen"))
            QSKIP("needs a display with a window manager");
        testing::CycleRig rig;
        rig.start();

        // The user's own application, with the keyboard focus.
        QLineEdit editor;
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.setFocus();

        for (qint64 at : {kMoments.notice, kMoments.breakWindow, kMoments.mainWindowAgain}) {
            rig.runUntil(at);
            QTest::qWait(300);  // time for the window manager to act on the new window
            QVERIFY2(QApplication::activeWindow() == &editor, qPrintable(QString("at %1 ms").arg(at)));
            QCOMPARE(QApplication::focusWidget(), &editor);
        }
        QTest::keyClicks(QApplication::focusWidget(), "typing goes on");
        QCOMPARE(editor.text(), QString("typing goes on"));
    }

    void cycleWindowsComeToTheFrontAndTakeNoFocus_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("notice window") << "Form2";
        QTest::newRow("break window") << "Form3";
    }
    void cycleWindowsComeToTheFrontAndTakeNoFocus()
    {
        QFETCH(QString, form);
        testing::CycleRig rig;
        rig.start();
        const ui::Form &window = rig.windows.ref(form.toStdString());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
        for (const QWidget *control : window.findChildren<QWidget *>())
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }

    // A window manager that lifts a cycle window above a full-screen one only
    // if it takes the focus gets a window that does nothing with the keys.
    void cycleWindowsActOnNoKey_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<qint64>("shownAt");
        QTest::addColumn<qint64>("hiddenAt");
        QTest::newRow("main window") << "Form1" << qint64(0) << kMoments.mainWindowHidden;
        QTest::newRow("notice window") << "Form2" << kMoments.notice << kMoments.breakWindow;
        QTest::newRow("break window") << "Form3" << kMoments.breakWindow << kMoments.mainWindowAgain;
    }
    void cycleWindowsActOnNoKey()
    {
        QFETCH(QString, form);
        QFETCH(qint64, shownAt);
        QFETCH(qint64, hiddenAt);
        testing::CycleRig rig;
        rig.start();
        rig.runUntil(shownAt);
        ui::Form *window = rig.windows.find(form.toStdString());
        QVERIFY(window && window->isVisible());
        QStringList texts;
        for (const ui::Label *label : window->findChildren<ui::Label *>())
            texts << label->text();

        // Straight to the window, as they would come while it held the focus.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Tab})
            QTest::keyClick(window, key);

        QCOMPARE(rig.windows.find(form.toStdString()), window);
        QVERIFY(window->isVisible());
        QStringList after;
        for (const ui::Label *label : window->findChildren<ui::Label *>())
            after << label->text();
        QCOMPARE(after, texts);
        rig.runUntil(hiddenAt);
        QVERIFY2(!window->isVisible(), "the cycle hides it at its time");
    }

    void noticeLineTwoLiesOverLineOne()
    {
        testing::CycleRig rig;
        const ui::Form &notice = rig.windows.ref<cycle::Form2>();
        const QRect first = notice.label("Label1").geometry();
        const QRect second = notice.label("Label2").geometry();
        QVERIFY(first.intersects(second));
        // The overlap is drawn by the label in front: Label2.
        const QPoint shared = first.intersected(second).center();
        QCOMPARE(notice.childAt(shared), &notice.label("Label2"));
    }

    void breakWindowOpensMaximizedWithControlsAtTheirDesignPlaces()
    {
        testing::CycleRig rig;
        rig.start();
        rig.runUntil(kMoments.breakWindow);
        const ui::Form &breakWindow = *rig.windows.find<cycle::Form3>();
        QVERIFY(breakWindow.isMaximized());
        QCOMPARE(breakWindow.label("Label2").geometry(), QRect(420, 620, 21, 21));
        QCOMPARE(breakWindow.image("Image1").geometry(), QRect(610, 310, 277, 182));
        QCOMPARE(breakWindow.image("Image1").picture().deviceIndependentSize(), QSizeF(277, 182));
    }
};

ARDENVUE_TEST_MAIN(CycleWindowsTest)
#include "cycle_windows_test.moc"

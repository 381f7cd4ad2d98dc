// Windows of another folder opened by their roles, wired as the program wires
// them: each role reaches the form of the folder that owns it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "define_windows.h"
#include "form4.h"
#include "form9.h"
#include "settings_file.h"
#include "test_main.h"
#include "virtual_clock.h"
#include "window_roles.h"
#include "windows.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// Checks that showing a window by role loads the matching form once, and that a role finds a copy
// already loaded instead of making another. Both tests build their own virtual clock and
// ui::Windows, register the forms through guidance::defineWindows before asking for one, and count
// loads with a signal spy.
Q_DECLARE_METATYPE(ui::WindowRole)

class WindowRolesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    // Qt Test runs this before each test function and data row, so the settings folder is set
    // before a form loads.
    void init() { settings::setSettingsDirectory(dir_.path()); }

    void eachRoleOpensTheWindowOfItsFolder_data()
    {
        QTest::addColumn<ui::WindowRole>("role");
        QTest::addColumn<QString>("window");
        QTest::newRow("the welcome window is guidance's Form9") << ui::WindowRole::Welcome << guidance::Form9::kName;
        QTest::newRow("the settings window is settings' Form4") << ui::WindowRole::Settings << settings::Form4::kName;
    }
    void eachRoleOpensTheWindowOfItsFolder()
    {
        QFETCH(ui::WindowRole, role);
        QFETCH(QString, window);
        testing::VirtualClock clock;
        ui::Windows windows(clock);
        guidance::defineWindows(windows);
        // Attached before show(), or the load it triggers would go uncounted.
        QSignalSpy loads(&windows, &ui::Windows::loaded);

        ui::Form &form = windows.show(role);
        QCOMPARE(form.name(), window);
        QVERIFY(form.isVisible());
        // Compares addresses: looking up the name must give the very object that show() returned.
        QCOMPARE(windows.find(window.toStdString()), &form);
        QCOMPARE(loads.count(), 1);
    }

    void aRoleOpensTheCopyAlreadyLoaded()
    {
        testing::VirtualClock clock;
        ui::Windows windows(clock);
        guidance::defineWindows(windows);
        guidance::Form9 &welcome = windows.ref<guidance::Form9>();
        // Created after ref(), so the zero below speaks for show() alone.
        QSignalSpy loads(&windows, &ui::Windows::loaded);

        QCOMPARE(&windows.show(ui::WindowRole::Welcome), &welcome);
        QVERIFY(welcome.isVisible());
        QCOMPARE(loads.count(), 0);
    }
};

ARDENVUE_TEST_MAIN(WindowRolesTest)
#include "window_roles_test.moc"

#pragma once
// The program as the user starts it, for the welcome and help window tests:
// the real main window, whose load opens the welcome window, in virtual time,
// with 20 minutes stored in a folder of its own.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "define_windows.h"
#include "form9.h"
#include "settings_file.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

struct StartedProgram {
    QTemporaryDir dir;
    testing::CycleRig rig;
    ui::Windows &windows = rig.windows;
    QSignalSpy loads{&rig.windows, &ui::Windows::loaded};

    StartedProgram()
    {
        settings::setSettingsDirectory(dir.path());
        settings::WriteSettingCode(settings::SettingCode::Minutes20);
        guidance::defineWindows(windows);
        rig.start();
    }

    guidance::Form9 &welcome() const { return *windows.find<guidance::Form9>(); }

    // How often the window was loaded: each load runs its Form_Load.
    int loadsOf(const QString &name) const
    {
        return static_cast<int>(std::count_if(loads.begin(), loads.end(),
                                               [&](const QList<QVariant> &row) { return row.at(0) == name; }));
    }
};

// A picture button as a screen reader finds it: by its accessible name.
inline QPushButton *buttonNamed(const QWidget &window, const QString &accessibleName)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->accessibleName() == accessibleName)
            return button;
    }
    return nullptr;
}

inline void clickButton(const QWidget &window, const QString &accessibleName)
{
    QPushButton *button = buttonNamed(window, accessibleName);
    QVERIFY2(button, qPrintable(QStringLiteral("no button \"%1\" in %2").arg(accessibleName, window.objectName())));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The windows on screen, in name order.
inline QStringList visibleWindows()
{
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names << window->objectName();
    }
    names.sort();
    return names;
}

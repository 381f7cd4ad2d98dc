// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form4.h"
#include "form5.h"
#include "settings_file.h"
#include "shooter.h"

#include <QMessageBox>
#include <QTest>

void shootSettingsWindows(Shooter &shooter)
{
    ui::Windows &windows = shooter.windows();
    settings::Form4 &settingsWindow = windows.show<settings::Form4>();
    QTest::mouseClick(&settingsWindow.option("Option3"), Qt::LeftButton);
    shooter.shoot(settingsWindow, QStringLiteral("Form4"));

    // Cancel opens the confirmation over the middle of the settings window.
    QTest::mouseClick(&settingsWindow.button("Command2"), Qt::LeftButton);
    shooter.shoot(*windows.find<settings::Form5>(), QStringLiteral("Form5"));
    windows.unload<settings::Form5>();

    // OK where the settings file cannot be written: a folder that does not exist.
    const QString folder = settings::settingsDirectory();
    settings::setSettingsDirectory(folder + QStringLiteral("/missing-folder"));
    QTest::mouseClick(&settingsWindow.button("Command1"), Qt::LeftButton);
    if (auto *message = settingsWindow.findChild<QMessageBox *>())
        shooter.shoot(*message, QStringLiteral("Form4.not-saved"));
    settings::setSettingsDirectory(folder);
    windows.unload(settingsWindow);
}

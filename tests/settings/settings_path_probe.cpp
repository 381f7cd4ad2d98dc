// Run by the settings-path test from a staged install, as the user and in the
// environment each of its cases asks for: where the settings file is, whether
// a save lands there, and which folder the running copy would keep its files
// in, with /run/user and the home taken from its arguments. It takes the paths
// in the program's own order.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_place.h"
#include "settings_file.h"

#include "application.h"
#include "user_folders.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    desktop::settleUserFolders();
    const single_copy::PrivatePlace runtime =
        single_copy::privatePlace({.runUser = QFile::decodeName(argv[1]), .home = QFile::decodeName(argv[2])});
    single_copy::lendPlace(runtime);
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const bool saved = settings::makeSettingsFolder().isEmpty()
        && settings::WriteSettingCode(settings::SettingCode::Minutes45).ok;
    std::printf("settings %s\nsaved %s\nruntime %s\n", qPrintable(settings::settingsFilePath()), saved ? "yes" : "no",
                qPrintable(runtime.path));
    return 0;
}

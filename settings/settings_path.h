#pragma once
// Where temp.dat lives. A program run from its build tree or copied anywhere
// keeps it beside itself; an installed one, whose folder the user cannot
// write, keeps it in the user's configuration folder (user_config_folder.h;
// on Linux ~/.config/ardenvue, or $XDG_CONFIG_HOME/ardenvue where that names
// a folder absolutely; the home from the user's account where HOME names none).
// Everything that reads, writes or names the file asks settingsFilePath().
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

namespace settings {

struct SettingsFolder {
    QString path;
    bool madeOnSave = false;  // the user's configuration folder, made by the first save
};

// The rule for a program in programFolder. A temp.dat that stands beside the
// program is always the one used. Otherwise an installed program, one whose
// folder is a bin folder with the install's desktop entry in
// ../share/applications (also in a staging folder), uses the user's
// configuration folder; any other program, its own folder.
SettingsFolder settingsFolderFor(const QString &programFolder);

// The folder that holds temp.dat for this program, unless set; tests set it.
SettingsFolder settingsFolder();
QString settingsDirectory();
void setSettingsDirectory(const QString &directory);
QString settingsFilePath();

// Makes the settings folder where the first save must make it. Empty when the
// folder stands ready; otherwise why it cannot be made, for the user.
QString makeSettingsFolder(const SettingsFolder &folder);
QString makeSettingsFolder();

} // namespace settings

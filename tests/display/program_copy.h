#pragma once
// A copy of the program in a folder of the test's own, so that the settings
// file it reads and writes lands there, set to 20 minutes: the shortest cycle.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QTemporaryDir>

// Seconds of the program's clock in that cycle: the main window hides at 3,
// the notice shows at 1203, the break window at 1209, and the main window
// shows again from 1230 to 1233.
constexpr double kMainHides = 3;
constexpr double kNoticeShows = 1203;
constexpr double kMainShowsAgain = 1230;

// The copy's path; empty if it could not be made.
inline QString copyProgramWithShortestCycle(const QTemporaryDir &folder)
{
    const QString program = folder.filePath("ardenvue");
    QFile setting(folder.filePath("temp.dat"));
    const bool made = folder.isValid() && QFile::copy(QStringLiteral(ARDENVUE_PROGRAM), program)
        && setting.open(QIODevice::WriteOnly) && setting.write("1\r\n") == 3;
    return made ? program : QString();
}

#pragma once
// A copy of the program in a folder of the test's own, so that the settings
// file it reads and writes lands there, set to 20 minutes: the shortest cycle.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "moments.h"

#include <QFile>
#include <QTemporaryDir>

// Seconds of the program's clock in that cycle, from the program's own stage
// table: when the main window hides, the notice shows, the break window
// shows, and the main window shows again for its three seconds.
inline constexpr cycle::Moments kShortestCycle = cycle::momentsOf(settings::SettingCode::Minutes20);
constexpr double kMainHides = kShortestCycle.mainWindowHidden / 1000.0;
constexpr double kNoticeShows = kShortestCycle.notice / 1000.0;
constexpr double kBreakShows = kShortestCycle.breakWindow / 1000.0;
constexpr double kMainShowsAgain = kShortestCycle.mainWindowAgain / 1000.0;

// The copy's path; empty if it could not be made.
inline QString copyProgramWithShortestCycle(const QTemporaryDir &folder)
{
    const QString program = folder.filePath("ardenvue");
    QFile setting(folder.filePath("temp.dat"));
    const bool made = folder.isValid() && QFile::copy(QStringLiteral(ARDENVUE_PROGRAM), program)
        && setting.open(QIODevice::WriteOnly) && setting.write("1\r\n") == 3;
    return made ? program : QString();
}

// Run by the settings-file test: saves the setting COUNT times in FOLDER,
// cycling through codes 2, 3 and 4, as user UID where one is given (root
// alone can become another user). Says why, and ends with 1, at the first
// save that fails.
//
//   settings_writer FOLDER COUNT [UID]
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    if (argc > 3) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10));
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0)
            return 2;
    }
    settings::setSettingsDirectory(QString::fromLocal8Bit(argv[1]));
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const settings::WriteResult result = settings::WriteSettingCode(static_cast<settings::SettingCode>(2 + i % 3));
        if (!result.ok) {
            std::printf("save %d failed: %s\n", i, qPrintable(result.reason));
            return 1;
        }
    }
    return 0;
}

// Helper of settings_crash_test: writes the setting over and over, cycling
// through the codes, until it is killed, as user UID where one is given (root
// alone can become another user). Says "writing" once the first write is
// done, so that the kill lands among writes, not during start-up.
//
//   settings_writer_loop FOLDER [UID]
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
    if (argc != 2 && argc != 3)
        return 2;
    if (argc == 3) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0)
            return 2;
    }
    settings::setSettingsDirectory(QString::fromLocal8Bit(argv[1]));
    for (int i = 0;; i = (i + 1) % 4) {
        if (!settings::WriteSettingCode(static_cast<settings::SettingCode>(i + 1)).ok)
            return 1;
        if (i == 0) {
            std::puts("writing");
            std::fflush(stdout);
        }
    }
}

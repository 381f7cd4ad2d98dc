// Helper of settings_crash_test: writes the setting over and over, cycling
// through the codes, until it is killed. Says "writing" once the first write
// is done, so that the kill lands among writes, not during start-up.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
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

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_folders.h"

#include <QByteArray>
#include <pwd.h>
#include <unistd.h>

namespace desktop {

void settleUserFolders()
{
    // An unset HOME reads as empty, so this one test covers unset, empty and relative alike.
    if (!qgetenv("HOME").startsWith('/')) {
        const passwd *account = getpwuid(getuid());
        if (account && account->pw_dir && account->pw_dir[0] == '/')
            qputenv("HOME", account->pw_dir);
        else
            qunsetenv("HOME");
    }
    // A variable that is set but empty is dropped too, since it does not start with a slash;
    // absolute ones stay as they are.
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        if (qEnvironmentVariableIsSet(name) && !qgetenv(name).startsWith('/'))
            qunsetenv(name);
    }
}

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_config_folder.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace settings {

namespace {

// Without HOME, as under some services, the account's own entry says where
// home is. A relative value names no place at all.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    const passwd *account = getpwuid(getuid());
    const QString entry = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
    return QDir::isAbsolutePath(entry) ? entry : QString();
}

} // namespace

// As the XDG base-directory rules say: an unset, empty or relative
// XDG_CONFIG_HOME stands for ~/.config.
QString userConfigFolder()
{
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.config"));
}

} // namespace settings

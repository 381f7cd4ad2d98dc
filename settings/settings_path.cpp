// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_path.h"

#include "application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace settings {

namespace {

QString &directoryOverride()
{
    static QString directory;
    return directory;
}

// Only an install puts the desktop entry there. The program's own layout
// decides, not whether its folder can be written: root can write anywhere.
bool isInstalled(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString entry = QStringLiteral("../share/applications/%1.desktop").arg(ui::kApplicationId);
    return folder.dirName() == u"bin" && QFileInfo::exists(folder.filePath(entry));
}

// The part of the path that stands as a file, if any.
QString fileInTheWay(const QString &path)
{
    for (QString part = QDir::cleanPath(path);; part = QFileInfo(part).path()) {
        const QFileInfo info(part);
        if (info.exists() && !info.isDir())
            return part;
        if (info.path() == part)
            return {};
    }
}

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

// As the XDG base-directory rules say: an unset, empty or relative
// XDG_CONFIG_HOME stands for ~/.config.
QString configHome()
{
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.config"));
}

} // namespace

SettingsFolder settingsFolderFor(const QString &programFolder)
{
    if (QFileInfo::exists(programFolder + QStringLiteral("/temp.dat")) || !isInstalled(programFolder))
        return {programFolder, false};
    const QString config = configHome();
    // Without a home to find it in, the program's own folder is the only place left.
    if (config.isEmpty())
        return {programFolder, false};
    return {config + QLatin1Char('/') + QCoreApplication::applicationName(), true};
}

SettingsFolder settingsFolder()
{
    const QString &chosen = directoryOverride();
    return chosen.isEmpty() ? settingsFolderFor(QCoreApplication::applicationDirPath()) : SettingsFolder{chosen, false};
}

QString settingsDirectory()
{
    return settingsFolder().path;
}

void setSettingsDirectory(const QString &directory)
{
    directoryOverride() = directory;
}

QString settingsFilePath()
{
    return settingsDirectory() + QStringLiteral("/temp.dat");
}

QString makeSettingsFolder(const SettingsFolder &folder)
{
    if (!folder.madeOnSave || QFileInfo(folder.path).isDir())
        return {};
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder.path).toStdString(), error);
    if (!error)
        return {};
    const QString inTheWay = fileInTheWay(folder.path);
    const QString why = inTheWay.isEmpty()
        ? QString::fromLocal8Bit(error.message())
        : QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(inTheWay));
    return QStringLiteral("The folder %1 cannot be made: %2").arg(QDir::toNativeSeparators(folder.path), why);
}

QString makeSettingsFolder()
{
    return makeSettingsFolder(settingsFolder());
}

} // namespace settings

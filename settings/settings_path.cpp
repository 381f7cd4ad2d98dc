// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_path.h"

#include "application.h"
#include "log.h"
#include "user_config_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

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

} // namespace

SettingsFolder settingsFolderFor(const QString &programFolder)
{
    if (QFileInfo::exists(programFolder + QStringLiteral("/temp.dat"))) {
        qCDebug(lcSettings) << "settings beside the program, where temp.dat stands:" << programFolder;
        return {programFolder, false};
    }
    if (!isInstalled(programFolder)) {
        qCDebug(lcSettings) << "settings beside the program, not installed:" << programFolder;
        return {programFolder, false};
    }
    const QString config = userConfigFolder();
    // Without a home to find it in, the program's own folder is the only place left.
    if (config.isEmpty()) {
        qCDebug(lcSettings) << "settings beside the installed program, no configuration folder:" << programFolder;
        return {programFolder, false};
    }
    const QString folder = config + QLatin1Char('/') + QCoreApplication::applicationName();
    qCDebug(lcSettings) << "settings in the configuration folder, installed:" << folder;
    return {folder, true};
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

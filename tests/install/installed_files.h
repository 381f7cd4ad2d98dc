#pragma once
// What an install puts under its prefix, and running the tools that check it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace testing {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

inline QString iconFile(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(ui::kApplicationId);
}

inline QString menuEntry()
{
    return QStringLiteral("share/applications/%1.desktop").arg(ui::kApplicationId);
}

inline QString loginEntry()
{
    return QStringLiteral("share/ardenvue/autostart/%1.desktop").arg(ui::kApplicationId);
}

inline QString metainfo()
{
    return QStringLiteral("share/metainfo/%1.metainfo.xml").arg(ui::kApplicationId);
}

inline const QString kCopyright = QStringLiteral("share/doc/ardenvue/copyright");
inline const QString kChangelog = QStringLiteral("share/doc/ardenvue/changelog.Debian.gz");
inline const QString kManualPage = QStringLiteral("share/man/man1/ardenvue.1.gz");

// Every file of a plain install, sorted, relative to the prefix.
inline QStringList installedFiles()
{
    QStringList files{
        QStringLiteral("bin/ardenvue"),
        menuEntry(),
        loginEntry(),
        metainfo(),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(ui::kApplicationId),
    };
    for (int size : kIconSizes)
        files << iconFile(size);
    files << kCopyright << kManualPage;
    files.sort();
    return files;
}

// What the Debian package alone adds: a home install carries none of it.
inline QStringList debianFiles()
{
    return {kChangelog, QStringLiteral("share/lintian/overrides/ardenvue")};
}

// The files under a folder, sorted, relative to it.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct Run {
    int exitCode = -1;
    QString output;  // standard output and error together
};

inline Run run(const QStringList &command, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               const QByteArray &input = {}, int deadlineMs = 240000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(command.first(), command.mid(1));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(deadlineMs))
        return {-1, command.join(u' ') + QStringLiteral(": did not finish")};
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

// A file compressed with gzip, as its readers see it; empty when it is not one.
inline QByteArray gunzipped(const QString &path)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    gzip.waitForFinished();
    return gzip.exitStatus() == QProcess::NormalExit && gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray();
}

// Installs the build into destdir with the given prefix, as a packager does.
inline bool install(const QString &destdir, const QString &prefix)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), destdir);
    const Run done = run({QStringLiteral(CMAKE_COMMAND), QStringLiteral("--install"), QStringLiteral(ARDENVUE_BUILD_DIR),
                          QStringLiteral("--prefix"), prefix},
                         environment);
    if (done.exitCode != 0)
        qWarning().noquote() << done.output;
    return done.exitCode == 0;
}

} // namespace testing

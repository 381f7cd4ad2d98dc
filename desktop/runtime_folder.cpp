// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime_folder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

// Enough names that a few squatted ones in a shared temporary folder stop nothing.
constexpr int kFallbackNames = 16;

bool isPrivate(const struct stat &folder)
{
    return S_ISDIR(folder.st_mode) && folder.st_uid == geteuid() && (folder.st_mode & 07777) == 0700;
}

bool leavesRoomInside(const QString &folder)
{
    return QFile::encodeName(folder).size() + 1 + kLongestNameInside < qsizetype(sizeof(sockaddr_un::sun_path));
}

// The XDG base-directory rules ignore a relative value.
QString givenRuntimeFolder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(given) ? given : QString();
}

bool isFitRuntimeFolder(const QString &path)
{
    struct stat folder {};
    return stat(QFile::encodeName(path).constData(), &folder) == 0 && isPrivate(folder) && leavesRoomInside(path);
}

// The shared temporary folder, where it leaves room for the longest name made there.
QString temporaryFolder()
{
    const QString temporary = QDir::tempPath();
    return QDir::isAbsolutePath(temporary) && leavesRoomInside(temporary + QStringLiteral("/ardenvue-4294967295-16"))
        ? temporary
        : QStringLiteral("/tmp");
}

// Makes the folder, or takes it when it is already the user's alone; never
// through a link, and never one that someone else made.
bool makeOrTake(const QString &path, QString &problem)
{
    const QByteArray name = QFile::encodeName(path);
    const bool made = mkdir(name.constData(), 0700) == 0;
    if (!made && errno != EEXIST) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    // The umask may have taken bits from a folder just made.
    bool fit = fd >= 0 && fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode) && opened.st_uid == geteuid()
        && (!made || fchmod(fd, 0700) == 0) && fstat(fd, &opened) == 0 && isPrivate(opened);
    if (fd >= 0)
        close(fd);
    // And the name still leads to that very folder.
    struct stat named {};
    fit = fit && lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (!fit)
        problem = QStringLiteral("%1 is not the user's alone").arg(QDir::toNativeSeparators(path));
    return fit;
}

} // namespace

RuntimeFolder privateRuntimeFolder()
{
    const QString given = givenRuntimeFolder();
    if (!given.isEmpty() && isFitRuntimeFolder(given))
        return {given, {}};

    const QString base = temporaryFolder() + QStringLiteral("/ardenvue-%1").arg(geteuid());
    QString problem;
    for (int i = 1; i <= kFallbackNames; ++i) {
        const QString candidate = i == 1 ? base : base + QStringLiteral("-%1").arg(i);
        if (makeOrTake(candidate, problem))
            return {candidate, {}};
    }
    const QString where = QDir::toNativeSeparators(temporaryFolder());
    return {{}, QStringLiteral("no folder of its own in %1: %2").arg(where, problem)};
}

bool isPrivateFolder(const QString &path)
{
    struct stat folder {};
    return lstat(QFile::encodeName(path).constData(), &folder) == 0 && isPrivate(folder);
}

void lendRuntimeFolder(const RuntimeFolder &folder)
{
    if (!folder.path.isEmpty() && givenRuntimeFolder().isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path));
}

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_place.h"

#include "log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace single_copy {

namespace {

bool isPrivate(const struct stat &folder)
{
    return S_ISDIR(folder.st_mode) && folder.st_uid == geteuid() && (folder.st_mode & 07777) == 0700;
}

// Short, so that a socket's name in it fits its address in most homes.
QString machineKey(const QString &machineId)
{
    QFile file(machineId);
    QByteArray id = file.open(QIODevice::ReadOnly) ? file.readLine(64).trimmed() : QByteArray();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(12));
}

// Makes the folder, or takes it when it is already the user's alone; never
// through a link, and never one that someone else made.
bool makeOrTake(const QString &path, QString &problem)
{
    const QByteArray name = QFile::encodeName(path);
    const bool made = mkdir(name.constData(), 0700) == 0;
    if (!made && errno != EEXIST) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        problem = QStringLiteral("cannot make %1: %2").arg(QDir::toNativeSeparators(path), why);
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

PrivatePlace privatePlace(const PlaceSources &sources)
{
    // Only what the system made for the user: never made here, never through a link.
    const QString system = sources.runUser + QStringLiteral("/%1").arg(geteuid());
    struct stat folder {};
    if (lstat(QFile::encodeName(system).constData(), &folder) == 0 && isPrivate(folder)) {
        qCDebug(lcSingleCopy) << "place: the system's runtime folder" << system;
        return {system, {}};
    }
    qCDebug(lcSingleCopy) << "no runtime folder of the user's alone at" << system << "so one in the home";
    const passwd *account = getpwuid(geteuid());
    const QString home = !sources.home.isEmpty()      ? sources.home
        : account && account->pw_dir ? QFile::decodeName(account->pw_dir)
                                     : QString();
    if (!QDir::isAbsolutePath(home)) {
        qCDebug(lcSingleCopy) << "no place: no home";
        return {{}, QStringLiteral("the user database names no home")};
    }
    const QString path = home + QStringLiteral("/.ardenvue-") + machineKey(sources.machineId);
    QString problem;
    if (!makeOrTake(path, problem)) {
        qCDebug(lcSingleCopy) << "no place:" << problem;
        return {{}, problem};
    }
    qCDebug(lcSingleCopy) << "place: in the home" << path;
    return {path, {}};
}

void lendPlace(const PrivatePlace &place)
{
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    const bool fit = given.startsWith('/') && stat(given.constData(), &folder) == 0 && isPrivate(folder);
    if (fit) {
        qCDebug(lcSingleCopy) << "XDG_RUNTIME_DIR is the user's alone, kept:" << given;
    } else if (!place.path.isEmpty()) {
        qCDebug(lcSingleCopy) << "XDG_RUNTIME_DIR unset or not the user's alone, names the place";
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(place.path));
    }
}

} // namespace single_copy

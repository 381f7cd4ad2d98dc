// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_lock.h"

#include "stale_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace single_copy {

namespace {

// Starts that find something else at the lock's path remove it and make the
// lock file afresh. While one of them does so, the folder is held for a few
// microseconds, so that no start removes a lock file another has just made.
struct FolderHold {
    explicit FolderHold(const QString &folder)
        : fd(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // Bounded, and only ever long if something other than a start holds it.
        for (int tries = 0; fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && tries < 200; ++tries)
            QThread::msleep(5);
    }
    ~FolderHold()
    {
        if (fd >= 0)
            close(fd);
    }
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;
    const int fd;
};

bool isOwnRegularFile(const struct stat &entry)
{
    return S_ISREG(entry.st_mode) && entry.st_uid == geteuid();
}

QString why(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CopyLock::CopyLock(QString path)
    : path_(std::move(path))
{
}

CopyLock::~CopyLock()
{
    letGo();
}

void CopyLock::letGo()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

CopyLock::Attempt CopyLock::tryTake()
{
    if (isAtPath())
        return Attempt::Taken;
    letGo();
    problem_.clear();
    const QByteArray name = QFile::encodeName(path_);
    const auto fail = [this](const char *what) {
        const QString where = QDir::toNativeSeparators(path_);
        problem_ = QStringLiteral("%1 %2: %3").arg(QLatin1StringView(what), where, why(errno));
        return Attempt::Unusable;
    };
    int fd = -1;
    {
        const FolderHold hold(QFileInfo(path_).path());
        struct stat entry {};
        // What else stands there is left from a crash or put there by mistake:
        // nobody answered at the socket.
        if (lstat(name.constData(), &entry) == 0 && !isOwnRegularFile(entry) && !removeEntry(path_))
            return fail("cannot remove");
        fd = open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == ELOOP || errno == EISDIR || errno == ENXIO ? Attempt::NotALockFile : fail("no lock file");
        if (fstat(fd, &entry) != 0 || !isOwnRegularFile(entry)) {
            close(fd);
            return Attempt::NotALockFile;
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Attempt::Taken;
    }
    const Attempt attempt = errno == EWOULDBLOCK ? Attempt::HeldElsewhere : fail("cannot lock");
    close(fd);
    return attempt;
}

bool CopyLock::isAtPath() const
{
    struct stat named {}, held {};
    return fd_ >= 0 && lstat(QFile::encodeName(path_).constData(), &named) == 0 && fstat(fd_, &held) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

QString CopyLock::holder() const
{
    struct stat entry {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (lstat(QFile::encodeName(path_).constData(), &entry) != 0 || !locks.open(QIODevice::ReadOnly))
        return {};
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiting one has "->" before FLOCK.
    const QByteArray file = QString::asprintf("%02x:%02x:%llu", major(entry.st_dev), minor(entry.st_dev),
                                              static_cast<unsigned long long>(entry.st_ino)).toLatin1();
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK" || fields[5] != file)
            continue;
        QFile name(QStringLiteral("/proc/%1/comm").arg(QLatin1StringView(fields[4])));
        const QByteArray command = name.open(QIODevice::ReadOnly) ? name.readLine(64).trimmed() : QByteArray();
        return QStringLiteral("process %1").arg(QLatin1StringView(fields[4]))
            + (command.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(command)));
    }
    return {};
}

} // namespace single_copy

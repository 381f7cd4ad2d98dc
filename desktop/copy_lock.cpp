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
#include <unistd.h>

namespace desktop {

namespace {

// Starts that find something else at the lock's path remove it and make the
// lock file afresh. While one of them does so, the folder is held for a few
// microseconds, so that no start removes a lock file another has just made.
class FolderHold {
public:
    explicit FolderHold(const QString &folder)
        : fd_(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // Bounded, and only ever long if something other than a start holds it.
        for (int tries = 0; fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0 && tries < kTries; ++tries)
            QThread::msleep(kPauseMs);
    }
    ~FolderHold()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;

private:
    static constexpr int kTries = 200;
    static constexpr int kPauseMs = 5;
    int fd_;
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
    held_ = false;
}

CopyLock::Attempt CopyLock::tryTake()
{
    if (held_)
        return Attempt::Taken;
    letGo();
    problem_.clear();
    const QByteArray name = QFile::encodeName(path_);
    {
        const FolderHold hold(QFileInfo(path_).path());
        struct stat entry {};
        if (lstat(name.constData(), &entry) == 0 && !isOwnRegularFile(entry))
            return Attempt::NotALockFile;
        const int fd = open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EWOULDBLOCK)
                return Attempt::NotALockFile;
            problem_ = QStringLiteral("no lock file %1: %2").arg(QDir::toNativeSeparators(path_), why(errno));
            return Attempt::Unusable;
        }
        fd_ = fd;
        if (fstat(fd_, &entry) != 0 || !isOwnRegularFile(entry)) {
            letGo();
            return Attempt::NotALockFile;
        }
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Attempt::HeldElsewhere;
        problem_ = QStringLiteral("cannot lock %1: %2").arg(QDir::toNativeSeparators(path_), why(errno));
        letGo();
        return Attempt::Unusable;
    }
    held_ = true;
    // Only so that a later start can name this process to the user, should it
    // ever stop answering.
    // In a full folder it stays unwritten; the lock holds all the same.
    const QByteArray self = QByteArray::number(qint64(getpid())) + '\n';
    const bool written = ftruncate(fd_, 0) == 0 && pwrite(fd_, self.constData(), self.size(), 0) == self.size();
    Q_UNUSED(written)
    return Attempt::Taken;
}

bool CopyLock::clearPath()
{
    problem_.clear();
    const FolderHold hold(QFileInfo(path_).path());
    struct stat entry {};
    if (lstat(QFile::encodeName(path_).constData(), &entry) == 0 && isOwnRegularFile(entry))
        return true;
    if (removeEntry(path_))
        return true;
    problem_ = QStringLiteral("cannot remove %1: %2").arg(QDir::toNativeSeparators(path_), why(errno));
    return false;
}

long long CopyLock::holder() const
{
    char text[24] = {};
    const ssize_t size = fd_ >= 0 ? pread(fd_, text, sizeof(text), 0) : -1;
    bool number = false;
    const long long pid = size > 0 ? QByteArray(text, size).split('\n').constFirst().toLongLong(&number) : 0;
    return number && pid > 0 ? pid : 0;
}

} // namespace desktop

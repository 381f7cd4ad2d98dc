// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace settings {

namespace {

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString userName(uid_t user)
{
    const passwd *account = ::getpwuid(user);
    return account && account->pw_name ? QFile::decodeName(account->pw_name) : QString::number(user);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a file");
}

// Why the folder of `file` cannot be opened; through a link, the link's
// target is what the user needs to know of.
QString folderProblem(int error, const QString &file, bool throughLink)
{
    const QString folder = shown(QFileInfo(file).path());
    const QString why = error == ENOENT ? QStringLiteral("the folder %1 does not exist").arg(folder)
                                        : QStringLiteral("the folder %1 cannot be used: %2").arg(folder, systemReason(error));
    if (throughLink)
        return QStringLiteral("It is a link to %1, but %2.").arg(shown(file), why);
    return why.at(0).toUpper() + why.mid(1) + QLatin1Char('.');
}

// What stands at the path once every link on the way there is known to be
// the user's own: the open folder that holds it, and its name there.
struct Place {
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat status {};
    QString problem;  // why the file is not to be used; empty when it is
};

// As the system's own limit on links followed in one path.
constexpr int kLinkLimit = 40;

Place locate(const QString &path)
{
    Place place;
    QString file = path;  // as the user would name it, for the messages
    QByteArray current = QFile::encodeName(path);
    for (int links = 0;; ++links) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folderPart = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
        // A relative link target counts from the folder of the link.
        const int from = place.folder.valid() ? place.folder.get() : AT_FDCWD;
        Descriptor folder(::openat(from, folderPart.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) {
            place.problem = folderProblem(errno, file, links > 0);
            return place;
        }
        place.folder = std::move(folder);
        place.name = current.mid(slash + 1);
        if (place.name.isEmpty() || place.name == "." || place.name == "..") {
            place.problem = QStringLiteral("It is a folder, not a regular file.");
            return place;
        }
        // O_PATH takes hold of a link, a pipe or a device without acting on it.
        const Descriptor entry(::openat(place.folder.get(), place.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.valid()) {
            if (errno != ENOENT)
                place.problem = systemReason(errno);
            return place;
        }
        if (::fstat(entry.get(), &place.status) != 0) {
            place.problem = systemReason(errno);
            return place;
        }
        const bool isLink = S_ISLNK(place.status.st_mode);
        // Another user could have put it there, in a folder others may write.
        if (place.status.st_uid != ::geteuid()) {
            const QString owner = userName(place.status.st_uid);
            place.problem = isLink
                ? QStringLiteral("It is a link that another user (%1) owns, so it is not followed.").arg(owner)
                : QStringLiteral("Another user (%1) owns it.").arg(owner);
            return place;
        }
        if (!isLink) {
            place.exists = true;
            if (!S_ISREG(place.status.st_mode))
                place.problem = QStringLiteral("It is %1, not a regular file.").arg(kindOf(place.status.st_mode));
            return place;
        }
        if (links == kLinkLimit) {
            place.problem = systemReason(ELOOP);
            return place;
        }
        // The target of the very link whose owner was looked at.
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(entry.get(), "", target, sizeof target);
        if (size <= 0 || size == ssize_t(sizeof target)) {
            place.problem = systemReason(size < 0 ? errno : ENAMETOOLONG);
            return place;
        }
        current = QByteArray(target, size);
        const QString text = QFile::decodeName(current);
        file = QDir::isAbsolutePath(text) ? text : QDir::cleanPath(QFileInfo(file).path() + QLatin1Char('/') + text);
    }
}

// Whether the open file is the regular file that was found.
bool isTheFileFound(int fd, const struct stat &found)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == found.st_dev
        && status.st_ino == found.st_ino;
}

// Writes all of `bytes` at the start of the file; 0, or the error.
int writeAtStart(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : ENOSPC;
        done += wrote;
    }
    return 0;
}

// Some file systems tell of a full disk or a failed device only when the
// data reaches it, or at the close: those errors count as a write's do.
int finish(Descriptor &file)
{
    if (::fsync(file.get()) != 0)
        return errno;
    return ::close(file.release()) == 0 ? 0 : errno;
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error.
qint64 readUpTo(int fd, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// A new file beside the old one, under a name no other file has; errno says
// why not.
Descriptor createTemporary(const Place &place, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = place.name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        Descriptor file(::openat(place.folder.get(), name.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.valid() || errno != EEXIST)
            return file;
    }
    return Descriptor();  // errno is still EEXIST
}

// Where the folder takes no new file, the file itself is rewritten: the new
// bytes over the first old ones, then the file cut to their length. The file
// is never empty on the way (as it is between the cut and the write of an
// open with O_TRUNC), and at every moment its first field is the old code or
// the new one, as the new bytes end their own field with CR LF and what
// stands after them counts for nothing. Each step is one system call, so a
// kill at any instant leaves one of the three states.
QString rewriteInPlace(const Place &place, QByteArrayView bytes)
{
    Descriptor file(::openat(place.folder.get(), place.name.constData(),
                             O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return systemReason(errno);
    if (!isTheFileFound(file.get(), place.status))
        return QStringLiteral("It was changed while it was being saved.");
    int error = writeAtStart(file.get(), bytes);
    if (!error && ::ftruncate(file.get(), off_t(bytes.size())) != 0)
        error = errno;
    if (!error)
        error = finish(file);
    return error ? systemReason(error) : QString();
}

} // namespace

FileStart readOwnFileStart(const QString &path, qint64 size)
{
    const Place place = locate(path);
    if (!place.problem.isEmpty())
        return {{}, place.problem};
    if (!place.exists)
        return {{}, QStringLiteral("Nothing stands there.")};
    const Descriptor file(::openat(place.folder.get(), place.name.constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return {{}, systemReason(errno)};
    if (!isTheFileFound(file.get(), place.status))
        return {{}, QStringLiteral("It was changed while it was being read.")};
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = readUpTo(file.get(), bytes.data(), size);
    if (got < 0)
        return {{}, systemReason(errno)};
    bytes.truncate(got);
    return {bytes, {}};
}

QString replaceOwnFile(const QString &path, QByteArrayView bytes)
{
    const Place place = locate(path);
    if (!place.problem.isEmpty())
        return place.problem;
    // A file made read-only, or on a read-only file system, stays as it is.
    if (place.exists && ::faccessat(place.folder.get(), place.name.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);

    QByteArray temporary;
    Descriptor file = createTemporary(place, temporary);
    if (!file.valid()) {
        const int error = errno;
        if (place.exists && error == EACCES)
            return rewriteInPlace(place, bytes);
        return systemReason(error);
    }
    // The new file keeps the old one's permissions, whatever the umask.
    if (place.exists)
        ::fchmod(file.get(), place.status.st_mode & 07777);
    int error = writeAtStart(file.get(), bytes);
    if (!error)
        error = finish(file);
    // The rename replaces whatever stands at the name by then, and never
    // writes through it: a link put there meanwhile is replaced, not followed.
    if (!error
        && ::renameat(place.folder.get(), temporary.constData(), place.folder.get(), place.name.constData()) != 0)
        error = errno;
    if (error) {
        ::unlinkat(place.folder.get(), temporary.constData(), 0);
        return systemReason(error);
    }
    return {};
}

} // namespace settings

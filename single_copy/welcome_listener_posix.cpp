// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "welcome_listener.h"

#include "log.h"
#include "stale_entry.h"
#include "unix_socket_posix.h"
#include "welcome_protocol.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace single_copy {

namespace {

constexpr int kFirstRetryMs = 1000;
constexpr int kLongestRetryMs = 60000;
// Out of file descriptors with no caller to let go: a pause, not a spin.
constexpr int kResumeMs = 200;

QString why(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class WelcomeListener::Caller final : public QObject {
public:
    Caller(int socket, QByteArray heardAlready, int timeMs)
        : fd(socket), readable(socket, QSocketNotifier::Read), heard(std::move(heardAlready))
    {
        timeout.setSingleShot(true);
        timeout.start(timeMs);
    }

    int fd;
    QSocketNotifier readable;
    QTimer timeout;
    QByteArray heard;
};

WelcomeListener::WelcomeListener(QString path, int callerTimeMs)
    : path_(std::move(path)), callerTimeMs_(callerTimeMs), retryMs_(kFirstRetryMs)
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &WelcomeListener::listen);
    resume_.setSingleShot(true);
    resume_.setInterval(kResumeMs);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (incoming_)
            incoming_->setEnabled(true);
    });
}

WelcomeListener::~WelcomeListener()
{
    for (Caller *caller : callers_) {
        close(caller->fd);
        delete caller;
    }
    if (standsAtItsPath())
        unlink(QFile::encodeName(path_).constData());
    stopListening();
}

void WelcomeListener::listen()
{
    stopListening();
    const SocketAddress address(path_);
    if (!address.isValid())
        return tryAgainLater(QStringLiteral("its folder cannot be opened: %1").arg(why(errno)));
    // Only the running copy, holding the lock, ever changes this name: what
    // stands there is left from a copy that ended, or put there by mistake.
    if (!removeEntry(path_))
        return tryAgainLater(QStringLiteral("what stands there cannot be removed: %1").arg(why(errno)));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return tryAgainLater(why(errno));
    struct stat entry {};
    const QByteArray name = QFile::encodeName(path_);
    if (bind(fd, address.get(), SocketAddress::kSize) != 0 || chmod(name.constData(), 0600) != 0
        || ::listen(fd, SOMAXCONN) != 0 || lstat(name.constData(), &entry) != 0) {
        const int error = errno;
        close(fd);
        return tryAgainLater(why(error));
    }
    fd_ = fd;
    device_ = entry.st_dev;
    inode_ = entry.st_ino;
    incoming_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &WelcomeListener::takeCallers);
    retryMs_ = kFirstRetryMs;
    failing_ = false;
    qCDebug(lcSingleCopy) << "listening at" << path_;
}

void WelcomeListener::tryAgainLater(const QString &problem)
{
    qCDebug(lcSingleCopy) << "cannot listen:" << problem << "again in" << retryMs_ << "ms";
    if (!failing_) {
        std::fprintf(stderr, "ardenvue: a later start cannot reach this one yet (%s at %s); trying again\n",
                     qPrintable(problem), qPrintable(QDir::toNativeSeparators(path_)));
        failing_ = true;
    }
    retry_.start(retryMs_);
    retryMs_ = std::min(retryMs_ * 2, kLongestRetryMs);
}

void WelcomeListener::stopListening()
{
    resume_.stop();
    delete incoming_;
    incoming_ = nullptr;
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

void WelcomeListener::takeCallers()
{
    // The notifier calls again at the next turn while more are queued.
    for (int taken = 0; taken < kMostTakenPerTurn; ++taken) {
        const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        const int error = errno;
        switch (error) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EAGAIN:
            return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            if (!callers_.empty()) {
                hangUp(callers_.front());
                continue;
            }
            incoming_->setEnabled(false);
            resume_.start();
            return;
        default:
            // The socket itself has failed.
            stopListening();
            tryAgainLater(why(error));
            return;
        }
    }
}

bool WelcomeListener::standsAtItsPath() const
{
    struct stat entry {};
    return isListening() && lstat(QFile::encodeName(path_).constData(), &entry) == 0 && entry.st_dev == device_
        && entry.st_ino == inode_;
}

void WelcomeListener::admit(int fd)
{
    // The folder's and the socket's modes keep other users out; this holds
    // where the user has loosened them.
    if (!isSameUser(fd)) {
        qCDebug(lcSingleCopy) << "refused a caller: another user";
        close(fd);
        return;
    }
    // Most callers have said all they will by the time they are taken: a
    // later start its request, a flood's connection its end. They are served
    // or let go here, and only one still to speak is kept.
    QByteArray heard;
    if (heardAll(fd, heard)) {
        close(fd);
        return;
    }
    if (callers_.size() >= std::size_t(kMostCallers))
        hangUp(callers_.front());
    // Without a parent: a child would cost its parent a search of all its
    // children at each deletion.
    auto *caller = new Caller(fd, std::move(heard), callerTimeMs_);
    callers_.push_back(caller);
    connect(&caller->readable, &QSocketNotifier::activated, this, [this, caller] { hear(caller); });
    connect(&caller->timeout, &QTimer::timeout, this, [this, caller] { hangUp(caller); });
}

// Takes in what the caller has sent, answering a request; whether the caller
// is done with, served or not.
bool WelcomeListener::heardAll(int fd, QByteArray &heard)
{
    char buffer[kLongestLine + 1];
    const qsizetype room = kLongestLine + 1 - heard.size();
    const ssize_t size = recv(fd, buffer, std::size_t(room), MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EINTR))
        return false;
    if (size <= 0)
        return true;
    heard.append(buffer, size);
    const qsizetype end = heard.indexOf('\n');
    if (end < 0)
        return heard.size() > kLongestLine;
    if (heard.left(end + 1) == kWelcomeRequest) {
        qCDebug(lcSingleCopy) << "a later start asked for the welcome window";
        Q_EMIT welcomeAsked();
        // A caller that has already gone is no reason to end.
        const ssize_t sent = send(fd, kDoneReply, std::strlen(kDoneReply), MSG_NOSIGNAL | MSG_DONTWAIT);
        Q_UNUSED(sent)
    }
    return true;
}

void WelcomeListener::hear(Caller *caller)
{
    if (heardAll(caller->fd, caller->heard))
        hangUp(caller);
}

void WelcomeListener::hangUp(Caller *caller)
{
    callers_.remove(caller);
    caller->readable.setEnabled(false);
    caller->timeout.stop();
    close(caller->fd);
    // Its own notifier or timer may be calling.
    caller->deleteLater();
}

} // namespace single_copy

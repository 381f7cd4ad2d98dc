// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_copy.h"

#include "log.h"
#include "welcome_request.h"

#include <QDeadlineTimer>
#include <QThread>

namespace single_copy {

namespace {

// How often a start looks again while the copy holding the lock does not listen yet.
constexpr int kRetryMs = 50;

} // namespace

RunningCopy::RunningCopy(const PrivatePlace &place, const QString &sessionKey, int handOverMs)
    : place_(place), handOverMs_(handOverMs)
{
    if (place_.path.isEmpty())
        return;
    const QString stem = place_.path + QStringLiteral("/ardenvue-") + sessionKey;
    socketPath_ = stem + QStringLiteral(".socket");
    lock_ = std::make_unique<CopyLock>(stem + QStringLiteral(".lock"));
    listener_ = std::make_unique<WelcomeListener>(socketPath_);
    connect(listener_.get(), &WelcomeListener::welcomeAsked, this, &RunningCopy::welcomeWindowAsked);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &RunningCopy::keepReachable);
}

RunningCopy::Start RunningCopy::start()
{
    if (!lock_)
        return startAnyway(CannotLook::NoPlace, place_.problem);
    const QDeadlineTimer deadline(handOverMs_);
    // Each finding once, not at every turn of the wait.
    const char *lastFound = nullptr;
    const auto found = [&lastFound](const char *what) {
        if (what != lastFound)
            qCDebug(lcSingleCopy) << what;
        lastFound = what;
    };
    for (bool first = true;; first = false) {
        if (!first && deadline.hasExpired()) {
            qCDebug(lcSingleCopy) << "no answer within" << handOverMs_ << "ms";
            return Start::NoAnswer;
        }
        // The socket first: a running copy that lost its lock a moment ago answers there.
        switch (askForWelcome(socketPath_, deadline)) {
        case WelcomeReply::Done:
            qCDebug(lcSingleCopy) << "a running copy answered: handed over";
            return Start::HandedOver;
        case WelcomeReply::Silent:
            qCDebug(lcSingleCopy) << "something listens but does not answer";
            silent_ = true;
            return Start::NoAnswer;
        case WelcomeReply::HungUp:
            found("the listener hung up: asking again");
            QThread::msleep(kRetryMs);
            continue;
        case WelcomeReply::NobodyListens: found("nobody listens at the socket"); break;
        case WelcomeReply::Stranger: found("the socket answers as another user or program"); break;
        }
        switch (lock_->tryTake()) {
        case CopyLock::Attempt::Taken:
            qCDebug(lcSingleCopy) << "lock taken: this is the running copy" << lock_->path();
            listener_->listen();
            watcher_.addPath(place_.path);
            return Start::First;
        case CopyLock::Attempt::HeldElsewhere:
            found("lock held by a running copy: asking again");
            // The running copy may not listen yet, or may just have ended.
            QThread::msleep(kRetryMs);
            break;
        case CopyLock::Attempt::NotALockFile: found("something else stands at the lock's path: again"); break;
        case CopyLock::Attempt::Unusable:
            // Better two copies than a reminder that does not run at all.
            return startAnyway(CannotLook::LockUnusable, lock_->problem());
        }
    }
}

RunningCopy::Start RunningCopy::startAnyway(CannotLook why, const QString &problem)
{
    qCDebug(lcSingleCopy) << "runs without looking for a running copy:" << problem;
    unsure_ = startsUnsureMessage(why, problem);
    return Start::First;
}

// Anything changed in the place, the running copy's own files included; what
// cannot be made again now is tried at the next change.
void RunningCopy::keepReachable()
{
    const CopyLock::Attempt taken = lock_->tryTake();
    if (taken == CopyLock::Attempt::HeldElsewhere) {
        // A start found neither file and took the lock: the lock decides who runs.
        qCDebug(lcSingleCopy) << "a newer copy holds the lock: this one ends";
        watcher_.removePath(place_.path);
        Q_EMIT superseded();
    } else if (taken == CopyLock::Attempt::Taken && !listener_->standsAtItsPath()) {
        qCDebug(lcSingleCopy) << "the socket is gone: listening again";
        listener_->listen();
    }
}

CopyMessage RunningCopy::noAnswerMessage() const
{
    return single_copy::noAnswerMessage({
        .holder = lock_ ? lock_->holder() : QString(),
        .somethingListens = silent_,
        .lockPath = lock_ ? lock_->path() : QString(),
        .socketPath = socketPath_,
        .handOverMs = handOverMs_,
    });
}

} // namespace single_copy

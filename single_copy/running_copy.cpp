// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_copy.h"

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
    for (bool first = true;; first = false) {
        if (!first && deadline.hasExpired())
            return Start::NoAnswer;
        // The socket first: a running copy that lost its lock a moment ago answers there.
        switch (askForWelcome(socketPath_, deadline)) {
        case WelcomeReply::Done: return Start::HandedOver;
        case WelcomeReply::Silent:
            silent_ = true;
            return Start::NoAnswer;
        case WelcomeReply::HungUp:
            QThread::msleep(kRetryMs);
            continue;
        case WelcomeReply::NobodyListens:
        case WelcomeReply::Stranger: break;
        }
        switch (lock_->tryTake()) {
        case CopyLock::Attempt::Taken:
            listener_->listen();
            watcher_.addPath(place_.path);
            return Start::First;
        case CopyLock::Attempt::HeldElsewhere:
            // The running copy may not listen yet, or may just have ended.
            QThread::msleep(kRetryMs);
            break;
        case CopyLock::Attempt::NotALockFile: break;
        case CopyLock::Attempt::Unusable:
            // Better two copies than a reminder that does not run at all.
            return startAnyway(CannotLook::LockUnusable, lock_->problem());
        }
    }
}

RunningCopy::Start RunningCopy::startAnyway(CannotLook why, const QString &problem)
{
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
        watcher_.removePath(place_.path);
        Q_EMIT superseded();
    } else if (taken == CopyLock::Attempt::Taken && !listener_->standsAtItsPath()) {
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

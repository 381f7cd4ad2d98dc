// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_copy.h"

#include "welcome_request.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <cstdio>

namespace single_copy {

namespace {

// How often a start looks again while the copy holding the lock does not listen yet.
constexpr int kRetryMs = 50;

} // namespace

RunningCopy::RunningCopy(const PrivatePlace &place, const QString &sessionKey)
    : place_(place)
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
    if (!lock_) {
        std::fprintf(stderr, "ardenvue: runs without looking for a running copy: %s\n", qPrintable(place_.problem));
        return Start::First;
    }
    const QDeadlineTimer deadline(kHandOverMs);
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
            return startAnyway(lock_->problem());
        }
    }
}

RunningCopy::Start RunningCopy::startAnyway(const QString &problem)
{
    std::fprintf(stderr, "ardenvue: cannot tell whether it already runs (%s); starting anyway\n", qPrintable(problem));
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

RunningCopy::NoAnswerMessage RunningCopy::noAnswerMessage() const
{
    const QString holder = lock_ ? lock_->holder() : QString();
    const QString lock = lock_ ? QDir::toNativeSeparators(lock_->path()) : QString();
    const QString socket = QDir::toNativeSeparators(socketPath_);
    const QString within = QStringLiteral("within %1 seconds").arg(kHandOverMs / 1000);
    const QString line = !holder.isEmpty()
        ? QStringLiteral("%1 holds the lock %2, but nothing answered at %3 %4").arg(holder, lock, socket, within)
        : silent_ ? QStringLiteral("no process holds the lock %1, but something listens at %2 and did not answer %3")
                        .arg(lock, socket, within)
                  : QStringLiteral("the lock %1 is held, but nothing answered at %2 %3").arg(lock, socket, within);
    const QString who = holder.isEmpty() ? QStringLiteral("The running Ardenvue")
                                         : QStringLiteral("The program that holds its lock (%1)").arg(holder);
    return {
        QStringLiteral("ardenvue: ") + line,
        QStringLiteral("Ardenvue seems to be running already, but does not answer."),
        who + QStringLiteral(" may be stopped or very busy. Wait a moment and start Ardenvue again. If it still "
                             "does not answer, end it and start Ardenvue again."),
    };
}

} // namespace single_copy

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_copy.h"

#include "session_key.h"
#include "welcome_request.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <cstdio>

namespace desktop {

namespace {

// How often a later start looks again while the running copy, holding the
// lock, does not listen yet.
constexpr int kRetryMs = 50;

constexpr char kPrefix[] = "ardenvue-";
static_assert(sizeof(kPrefix) - 1 + kLongestSessionKey + sizeof(".socket") - 1 <= kLongestNameInside);

} // namespace

RunningCopy::RunningCopy(const RuntimeFolder &folder, const QString &sessionKey)
    : folder_(folder)
{
    if (folder_.path.isEmpty())
        return;
    const QString stem = folder_.path + QLatin1Char('/') + QLatin1StringView(kPrefix) + sessionKey;
    socketPath_ = stem + QStringLiteral(".socket");
    lock_ = std::make_unique<CopyLock>(stem + QStringLiteral(".lock"));
    listener_ = std::make_unique<WelcomeListener>(socketPath_);
    connect(listener_.get(), &WelcomeListener::welcomeAsked, this, &RunningCopy::welcomeWindowAsked);
}

RunningCopy::Start RunningCopy::start()
{
    if (!lock_)
        return startAnyway(folder_.problem);
    const QDeadlineTimer deadline(kHandOverMs);
    for (bool first = true;; first = false) {
        if (!first && deadline.hasExpired())
            return Start::NoAnswer;
        switch (lock_->tryTake()) {
        case CopyLock::Attempt::Taken:
            listener_->listen();
            return Start::First;
        case CopyLock::Attempt::Unusable:
            // A running copy may still answer; otherwise better two copies
            // than a reminder that does not run at all.
            if (askForWelcome(socketPath_, deadline) == WelcomeReply::Done)
                return Start::HandedOver;
            return startAnyway(lock_->problem());
        case CopyLock::Attempt::NotALockFile:
            // Stale, unless a running copy still answers behind it.
            switch (askForWelcome(socketPath_, deadline)) {
            case WelcomeReply::Done: return Start::HandedOver;
            case WelcomeReply::Silent: return Start::NoAnswer;
            default: break;
            }
            if (!lock_->clearPath())
                return startAnyway(lock_->problem());
            break;
        case CopyLock::Attempt::HeldElsewhere:
            if (askForWelcome(socketPath_, deadline) == WelcomeReply::Done)
                return Start::HandedOver;
            // The running copy may not listen yet, may have let go of this
            // start for another, or may just have ended.
            QThread::msleep(kRetryMs);
            break;
        }
    }
}

RunningCopy::Start RunningCopy::startAnyway(const QString &problem)
{
    std::fprintf(stderr, "ardenvue: cannot tell whether it already runs (%s); starting anyway\n", qPrintable(problem));
    return Start::First;
}

RunningCopy::NoAnswerMessage RunningCopy::noAnswerMessage() const
{
    const long long holder = lock_ ? lock_->holder() : 0;
    const QString process = holder > 0 ? QStringLiteral(" (process %1)").arg(holder) : QString();
    return {
        QStringLiteral("ardenvue: it already runs%1, but did not answer at %2 within %3 seconds")
            .arg(process, QDir::toNativeSeparators(socketPath_))
            .arg(kHandOverMs / 1000),
        QStringLiteral("Ardenvue is already running but does not answer."),
        QStringLiteral("The running Ardenvue%1 may be stopped or very busy. Wait a moment and start Ardenvue "
                       "again. If it still does not answer, end that Ardenvue and start it again.")
            .arg(process),
    };
}

} // namespace desktop

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user and display. The first start takes a lock and
// listens on a socket beside it, both in the user's private place and named
// after the display; a later start asks the running copy to show its welcome
// window, and ends. Whatever stands in the place, a start neither waits on it
// nor is stopped by it; and the running copy makes its lock and socket again
// when they are removed or replaced.
//
// Should both go and a start take the lock before the running copy makes them
// again, the lock decides: the newer copy stays and shows its welcome window,
// as every first start does, and the older one ends.
#include "copy_lock.h"
#include "copy_messages.h"
#include "private_place.h"
#include "welcome_listener.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace single_copy {

class RunningCopy final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running copy.
    static constexpr int kHandOverMs = 5000;

    // Tests give a shorter hand-over.
    RunningCopy(const PrivatePlace &place, const QString &sessionKey, int handOverMs = kHandOverMs);

    enum class Start {
        First,       // this is the running copy from now on
        HandedOver,  // the running copy took the request; this start ends
        NoAnswer,    // something listens at the socket, or holds the lock, but does not answer
    };
    Start start();

    // Why a start ends with NoAnswer.
    CopyMessage noAnswerMessage() const;
    // Why a start that is First could not look for a running copy: it may
    // be a second one. None where it looked.
    const std::optional<CopyMessage> &whyUnsure() const { return unsure_; }

Q_SIGNALS:
    // A later start asked for the welcome window.
    void welcomeWindowAsked();
    // A newer copy holds the lock: this one ends.
    void superseded();

private:
    Start startAnyway(CannotLook why, const QString &problem);
    void keepReachable();

    PrivatePlace place_;
    int handOverMs_;
    QString socketPath_;
    std::unique_ptr<CopyLock> lock_;
    std::unique_ptr<WelcomeListener> listener_;
    QFileSystemWatcher watcher_;
    bool silent_ = false;  // the last start found a socket that did not answer
    std::optional<CopyMessage> unsure_;
};

} // namespace single_copy

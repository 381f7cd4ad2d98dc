#pragma once
// One running copy per user and display. The first start takes a lock and
// listens on a socket beside it, both in a folder only the user can reach and
// named after the display; a later start finds the lock taken, asks the
// running copy to show its welcome window, and ends. Whatever stands in the
// folder, a start neither waits on it nor is stopped by it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_lock.h"
#include "runtime_folder.h"
#include "welcome_listener.h"

#include <QObject>
#include <QString>
#include <memory>

namespace desktop {

class RunningCopy final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running copy.
    static constexpr int kHandOverMs = 5000;

    RunningCopy(const RuntimeFolder &folder, const QString &sessionKey);

    enum class Start {
        First,       // this is the running copy from now on
        HandedOver,  // the running copy took the request; this start ends
        NoAnswer,    // a running copy holds the lock but does not answer
    };
    Start start();

    // Why a start ends with NoAnswer: one line for standard error, and the
    // words of a message window for the user who started it.
    struct NoAnswerMessage {
        QString line;
        QString headline;
        QString advice;
    };
    NoAnswerMessage noAnswerMessage() const;

Q_SIGNALS:
    // A later start asked for the welcome window.
    void welcomeWindowAsked();

private:
    Start startAnyway(const QString &problem);

    RuntimeFolder folder_;
    QString socketPath_;
    std::unique_ptr<CopyLock> lock_;
    std::unique_ptr<WelcomeListener> listener_;
};

} // namespace desktop

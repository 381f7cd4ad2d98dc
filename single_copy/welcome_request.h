#pragma once
// A later start's one question to the running copy: show the welcome window.
// It never waits past its deadline, and trusts only an answer from a process
// of the same user.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDeadlineTimer>
#include <QString>

namespace single_copy {

enum class WelcomeReply {
    Done,           // the running copy showed its welcome window
    NobodyListens,  // no socket, or nothing listening on it
    HungUp,         // the listener let go of the connection, or its queue was full
    Silent,         // connected, but no answer by the deadline
    Stranger,       // the listener runs as another user, or says something else
};

WelcomeReply askForWelcome(const QString &socketPath, QDeadlineTimer deadline);

} // namespace single_copy

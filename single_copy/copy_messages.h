// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a start tells its user when it neither hands over to the running copy
// nor simply becomes it: one line for standard error, and the words of a
// message window for a user who started it from the menu and sees no
// terminal. Every such message is made here, and the documents quote them.
#include <QString>

namespace single_copy {

struct CopyMessage {
    QString line;
    QString headline;
    QString advice;
};

// What a start found when nothing answered at the socket in time.
struct NoAnswerFound {
    QString holder;             // the process holding the lock, as the kernel tells; empty if none is known
    bool somethingListens;      // the socket took the connection, but nothing answered on it
    QString lockPath;
    QString socketPath;
    int handOverMs;
};
CopyMessage noAnswerMessage(const NoAnswerFound &found);

// Why a start could not look for a running copy; it runs all the same.
enum class CannotLook {
    NoPlace,       // no private place to be had
    LockUnusable,  // the place holds no lock file
};
CopyMessage startsUnsureMessage(CannotLook why, const QString &problem);

} // namespace single_copy

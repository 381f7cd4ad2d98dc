// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_messages.h"

#include <QDir>

namespace single_copy {

// Turns what a start found into finished texts, one for the terminal and two for a window. Both
// functions only format their arguments: they look at neither lock nor socket and keep no state,
// so the texts are as true as what the caller passes. In noAnswerMessage a known holder outranks a
// listening socket, which is mentioned only where no holder is known.
CopyMessage noAnswerMessage(const NoAnswerFound &found)
{
    const QString lock = QDir::toNativeSeparators(found.lockPath);
    const QString socket = QDir::toNativeSeparators(found.socketPath);
    // Dividing by 1000.0 keeps the fraction: 2500 gives "within 2.5 seconds", where whole-number
    // division would say 2.
    const QString within = QStringLiteral("within %1 seconds").arg(found.handOverMs / 1000.0);
    if (found.holder.isEmpty() && found.somethingListens) {
        // No copy holds the lock: whatever listens is no running Ardenvue to wait for or end.
        return {
            QStringLiteral("ardenvue: no process holds the lock %1, but something listens at %2 and did not answer %3")
                .arg(lock, socket, within),
            QStringLiteral("Something listens where Ardenvue would, but does not answer."),
            QStringLiteral("No program holds Ardenvue's lock %1, but something listens at %2 and did not answer "
                           "%3. End the program that listens there, or remove %2, and start Ardenvue again.")
                .arg(lock, socket, within),
        };
    }
    // With neither holder nor listener known, the lock is still called held: the kernel's list may
    // name nobody. One arg call fills all places, so a "%1" inside a path stays as it is.
    const QString line = !found.holder.isEmpty()
        ? QStringLiteral("%1 holds the lock %2, but nothing answered at %3 %4").arg(found.holder, lock, socket, within)
        : QStringLiteral("the lock %1 is held, but nothing answered at %2 %3").arg(lock, socket, within);
    const QString who = found.holder.isEmpty()
        ? QStringLiteral("The running Ardenvue")
        : QStringLiteral("The program that holds its lock (%1)").arg(found.holder);
    return {
        QStringLiteral("ardenvue: ") + line,
        QStringLiteral("Ardenvue seems to be running already, but does not answer."),
        who + QStringLiteral(" may be stopped or very busy. Wait a moment and start Ardenvue again. If it still "
                             "does not answer, end it and start Ardenvue again."),
    };
}

// The reason changes only the terminal line; the problem also goes into the advice, for users who
// see no terminal.
CopyMessage startsUnsureMessage(CannotLook why, const QString &problem)
{
    // Filled by position: swapped strings would still compile.
    return {
        why == CannotLook::NoPlace
            ? QStringLiteral("ardenvue: runs without looking for a running copy: %1").arg(problem)
            : QStringLiteral("ardenvue: cannot tell whether it already runs (%1); starting anyway").arg(problem),
        QStringLiteral("Ardenvue cannot tell whether it is already running."),
        QStringLiteral("It has no usable place for its lock (%1), so it started anyway: if Ardenvue was already "
                       "running, two copies now remind you of your breaks.")
            .arg(problem),
    };
}

} // namespace single_copy

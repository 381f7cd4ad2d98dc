#pragma once
// The lock that makes one copy the running one: a kernel lock on a file in the
// private place, held while the copy runs and let go by the kernel however
// it ends. Neither a process id nor anything the file holds decides who runs.
// Nothing at the path can make a start wait: only a regular file of the
// user's own is ever opened, and never so that the open can block.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

namespace single_copy {

class CopyLock {
public:
    explicit CopyLock(QString path);
    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

    // Clears whatever else stands at the path first. Takes the lock anew
    // where this copy held it on a file no longer at the path.
    enum class Attempt {
        Taken,          // this copy holds it from now on
        HeldElsewhere,  // a running copy holds it
        NotALockFile,   // something else came to stand at the path meanwhile
        Unusable,       // no lock can be had there; problem() says why
    };
    Attempt tryTake();

    // Held, and its file is still the one at the path.
    bool isAtPath() const;

    // The process that holds the lock on the file at the path, with its name,
    // as the kernel tells; empty when none does. Only ever told to the user.
    QString holder() const;

    const QString &path() const { return path_; }
    const QString &problem() const { return problem_; }

private:
    void letGo();

    QString path_;
    int fd_ = -1;  // once held
    QString problem_;
};

} // namespace single_copy

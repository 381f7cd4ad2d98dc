#pragma once
// The lock that makes one copy the running one: a kernel lock on a file in the
// runtime folder, held while the copy runs and let go by the kernel however
// it ends. Neither a process id nor anything the file holds decides who runs.
// Nothing at the path can make a start wait: only a regular file of the
// user's own is ever opened, and never so that the open can block.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

namespace desktop {

class CopyLock {
public:
    explicit CopyLock(QString path);
    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

    enum class Attempt {
        Taken,          // this copy holds it from now on
        HeldElsewhere,  // a running copy holds it
        NotALockFile,   // something else stands at the path
        Unusable,       // no lock can be had there; problem() says why
    };
    Attempt tryTake();

    // Removes what stands at the path unless it has meanwhile become a lock
    // file. False when it cannot be removed; problem() says why.
    bool clearPath();

    // The process that holds the lock, as it wrote itself in; 0 when unknown.
    // Only ever told to the user.
    long long holder() const;

    const QString &path() const { return path_; }
    const QString &problem() const { return problem_; }

private:
    void letGo();

    QString path_;
    int fd_ = -1;
    bool held_ = false;
    QString problem_;
};

} // namespace desktop

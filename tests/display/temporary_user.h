// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user made for one test with useradd and removed with userdel when the
// test ends, passed or failed, every process of theirs ended first (userdel
// refuses while one runs). A test that was killed has its user removed by
// its guard (leftover_guard.h), else by the next test. Each is named after
// the test process that made it, as the guard expects.
#include "process_tree.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

class TemporaryUser {
public:
    // Made with this home folder, which it is given.
    explicit TemporaryUser(const QString &home)
        : name_(QStringLiteral("%1%2").arg(QLatin1StringView(kPrefix)).arg(getpid()))
    {
        removeLeftovers();
        const QStringList arguments{"--no-create-home", "--home-dir", home, "--shell", "/usr/sbin/nologin",
                                    "--user-group",     name_};
        // Another test may be changing the user database this moment.
        for (int tries = 0; tries < 50 && !made_; ++tries) {
            const int status = QProcess::execute("useradd", arguments);
            made_ = status == 0;
            if (status != kDatabaseBusy)
                break;
            QThread::msleep(100);
        }
        const passwd *account = made_ ? getpwnam(qPrintable(name_)) : nullptr;
        made_ = account != nullptr;
        if (account) {
            uid_ = account->pw_uid;
            gid_ = account->pw_gid;
            made_ = chown(QFile::encodeName(home).constData(), uid_, gid_) == 0;
        }
    }
    ~TemporaryUser()
    {
        if (getpwnam(qPrintable(name_)))
            remove(name_);
    }
    TemporaryUser(const TemporaryUser &) = delete;
    TemporaryUser &operator=(const TemporaryUser &) = delete;

    static bool available()
    {
        return geteuid() == 0 && !QStandardPaths::findExecutable("useradd").isEmpty()
            && !QStandardPaths::findExecutable("userdel").isEmpty();
    }

    bool made() const { return made_; }
    const QString &name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

private:
    static constexpr char kPrefix[] = "ardvtest";
    static constexpr int kDatabaseBusy = 10;  // useradd's "cannot update password file"

    static void remove(const QString &name)
    {
        if (const passwd *account = getpwnam(qPrintable(name)))
            harness::endProcesses(harness::processesOfUser(account->pw_uid));
        for (int tries = 0; tries < 50 && QProcess::execute("userdel", {name}) == kDatabaseBusy; ++tries)
            QThread::msleep(100);
    }

    // Users whose test process is gone.
    static void removeLeftovers()
    {
        QStringList gone;
        setpwent();
        while (const passwd *account = getpwent()) {
            const QString name = QString::fromLocal8Bit(account->pw_name);
            bool number = false;
            const long long pid = name.mid(int(sizeof(kPrefix)) - 1).toLongLong(&number);
            if (name.startsWith(QLatin1StringView(kPrefix)) && number && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                gone << name;
        }
        endpwent();
        for (const QString &name : gone)
            remove(name);
    }

    QString name_;
    bool made_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

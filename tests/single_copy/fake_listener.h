#pragma once
// Listeners at the running copy's socket that are not the running copy: one
// that hangs up on the first callers, and one that runs as another user. Each
// answers "done" to whoever it does not hang up on.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QString>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <QtGlobal>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fake {

inline int boundSocket(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Serves one caller: reads its line, answers done.
inline void answer(int caller)
{
    char line[64];
    const ssize_t heard = recv(caller, line, sizeof(line), 0);
    if (heard > 0)
        send(caller, "done\n", 5, MSG_NOSIGNAL);
    close(caller);
}

} // namespace fake

// Hangs up on its first callers, as a crowded running copy would, then answers.
class HangingUpListener {
public:
    HangingUpListener(const QString &path, int hangUps)
    {
        fd_ = fake::boundSocket(path);
        if (fd_ < 0 || listen(fd_, 16) != 0)
            return;
        thread_ = std::thread([this, hangUps] {
            for (int callers = 0; !done_;) {
                pollfd incoming{fd_, POLLIN, 0};
                if (poll(&incoming, 1, 50) != 1)
                    continue;
                const int caller = accept(fd_, nullptr, nullptr);
                if (caller < 0)
                    continue;
                // Counted before the caller hears back, which may end its wait at once.
                callers_ = ++callers;
                if (callers <= hangUps)
                    close(caller);
                else
                    fake::answer(caller);
            }
        });
    }
    ~HangingUpListener()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    bool listening() const { return thread_.joinable(); }
    int callers() const { return callers_; }

private:
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<int> callers_{0};
};

// A process of another user (nobody, 65534) listening at the path; only root
// can make one.
class StrangerListener {
public:
    static constexpr uid_t kNobody = 65534;

    explicit StrangerListener(const QString &path)
    {
        const int fd = fake::boundSocket(path);
        int ready[2];
        if (fd < 0 || pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Listening after becoming nobody makes nobody the socket's owner for its callers.
            if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0
                || listen(fd, 16) != 0)
                _exit(1);
            const bool told = write(ready[1], "l", 1) == 1;
            Q_UNUSED(told)
            for (;;) {
                const int caller = accept(fd, nullptr, nullptr);
                if (caller >= 0)
                    fake::answer(caller);
            }
        }
        close(fd);
        close(ready[1]);
        char listening = 0;
        listening_ = read(ready[0], &listening, 1) == 1;
        close(ready[0]);
    }
    ~StrangerListener()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Whether it listens as nobody; false where this process is not root.
    bool listening() const { return listening_; }

private:
    pid_t pid_ = -1;
    bool listening_ = false;
};

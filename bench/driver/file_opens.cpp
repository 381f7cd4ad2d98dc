// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_opens.h"

#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace bench {

// Stamps each open of one path with the harness clock, using an inotify descriptor that never
// blocks. pump() takes the time as it reads, so a caller should poll fd() and pump at once.
FileOpens::FileOpens(const std::string &path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0 || inotify_add_watch(fd_, path.c_str(), IN_OPEN) < 0)
        throw std::runtime_error("cannot watch " + path);
}

FileOpens::~FileOpens()
{
    close(fd_);
}

void FileOpens::pump()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
        const harness::Clock::time_point now = harness::Clock::now();
        for (char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->mask & IN_OPEN)
                opens_.push_back(now);
            // A name of event->len bytes may follow the header, so the step has to add both.
            at += sizeof(inotify_event) + event->len;
        }
    }
}

} // namespace bench

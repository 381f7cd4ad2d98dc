#pragma once
// The moments a file is opened, seen through inotify: the program's reads of
// its settings file, observed without touching the program.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <string>
#include <vector>

namespace bench {

class FileOpens {
public:
    explicit FileOpens(const std::string &path);
    ~FileOpens();
    FileOpens(const FileOpens &) = delete;
    FileOpens &operator=(const FileOpens &) = delete;

    int fd() const { return fd_; }
    // Takes in the opens that have happened; never blocks.
    void pump();
    const std::vector<harness::Clock::time_point> &opens() const { return opens_; }

private:
    int fd_;
    std::vector<harness::Clock::time_point> opens_;
};

} // namespace bench

// Preloaded beside libfaketime into a program whose clock a test speeds up:
// notes in ARDENVUE_CLOCK_ORIGIN_FILE the real monotonic time at which the
// program's libraries came up. libfaketime reckons a change of speed from its
// own start inside the program, not from the fork, and the time between the
// two is multiplied by the speed.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

[[gnu::constructor]] void noteClockOrigin()
{
    // The program's own note only: a program it starts inherits the preload.
    const char *path = std::getenv("ARDENVUE_CLOCK_ORIGIN_FILE");
    if (!path || access(path, F_OK) == 0)
        return;
    // Straight to the kernel: the library beside this one answers clock_gettime.
    timespec now{};
    if (syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now) != 0)
        return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    // Written whole under another name, then renamed: the test never reads half a line.
    char temporary[4096];
    std::snprintf(temporary, sizeof temporary, "%s.new", path);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool written = write(fd, line, length) == length;
    close(fd);
    if (written)
        rename(temporary, path);
}

} // namespace

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pump.h"

#include <poll.h>

namespace bench {

// Drains the sources, tests the condition, then sleeps in poll() until input or the deadline.
// Draining comes first, so even a deadline already past gets one pass.
bool pumpUntil(harness::Clock::time_point deadline, harness::WindowWatch &watch, FileOpens *opens,
               const std::function<bool()> &condition)
{
    for (;;) {
        watch.pump();
        if (opens)
            opens->pump();
        if (condition && condition())
            return true;
        // Rounded up, so that 0.4 ms left still waits instead of ending early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - harness::Clock::now()).count();
        if (left <= 0)
            return false;
        // poll() skips a negative descriptor.
        pollfd fds[2] = {{watch.fd(), POLLIN, 0}, {opens ? opens->fd() : -1, POLLIN, 0}};
        poll(fds, 2, static_cast<int>(left));
    }
}

} // namespace bench

#pragma once
// What a window of the user's records about itself, on the monotonic clock:
// when it gains or loses the keyboard focus, and when its size changes.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <vector>

namespace harness {

struct WindowLogEntry {
    enum class What { FocusGained, FocusLost, Size };
    Clock::time_point at;
    What what;
    int width = 0;  // with Size
    int height = 0;
};

using WindowLog = std::vector<WindowLogEntry>;

// A user's window that keeps such a record, whatever the window system.
class LoggingWindow {
public:
    virtual ~LoggingWindow() = default;
    // Everything recorded so far.
    virtual WindowLog log() = 0;
};

} // namespace harness

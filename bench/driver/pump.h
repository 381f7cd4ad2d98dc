#pragma once
// Waiting while events come in: window maps and file opens are timestamped
// the moment they arrive, never when a sleep happens to end.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_opens.h"
#include "window_watch.h"

#include <functional>

namespace bench {

// Returns once the condition holds (true) or the moment has come (false).
bool pumpUntil(harness::Clock::time_point deadline, harness::WindowWatch &watch, FileOpens *opens = nullptr,
               const std::function<bool()> &condition = {});

} // namespace bench

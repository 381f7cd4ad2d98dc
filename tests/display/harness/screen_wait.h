// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waits for what a user would see on a compositor's output: screenshots are
// taken one after another until one shows it, or the time is up. On a busy
// machine a window shows late rather than not at all; only the deadline,
// generous, decides that it never showed.
#include "compositor.h"
#include "pixel_judge.h"

#include <functional>
#include <optional>

namespace harness {

struct Sighting {
    bool seen = false;
    Clock::time_point at{};                 // when the screenshot that showed it was taken
    std::optional<Screenshot> last;         // the one that showed it, or the last one taken
};

// Each screenshot is saved to `file`, over the one before.
Sighting waitUntilShown(Compositor &compositor, const std::string &file,
                        const std::function<bool(const Screenshot &)> &shows, Clock::time_point deadline);

} // namespace harness

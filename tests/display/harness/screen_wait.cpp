// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_wait.h"

#include <thread>

namespace harness {

Sighting waitUntilShown(Compositor &compositor, const std::string &file,
                        const std::function<bool(const Screenshot &)> &shows, Clock::time_point deadline)
{
    using namespace std::chrono_literals;
    Sighting sighting;
    do {
        const Clock::time_point taking = Clock::now();
        if (compositor.screenshot(file)) {
            sighting.last.emplace(file);
            if (sighting.last->isValid() && shows(*sighting.last)) {
                sighting.seen = true;
                sighting.at = taking;
                return sighting;
            }
        }
        // A breath between screenshots, so that the compositor and the
        // program have the time to draw.
        std::this_thread::sleep_for(250ms);
    } while (Clock::now() < deadline);
    return sighting;
}

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer.h"

namespace harness {

// Moves and clicks the mouse by running xdotool once per call and waiting for it to end. Success
// means that it exited with status 0.
bool click(const std::string &display, WindowId window, int x, int y)
{
    // One run carries both commands, so the move comes before the click.
    ChildProcess xdotool({
        .arguments = {"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                      "click", "1"},
        .display = display,
    });
    return xdotool.waitForExit() == 0;
}

bool movePointer(const std::string &display, int x, int y)
{
    ChildProcess xdotool({
        .arguments = {"xdotool", "mousemove", std::to_string(x), std::to_string(y)},
        .display = display,
    });
    return xdotool.waitForExit() == 0;
}

} // namespace harness

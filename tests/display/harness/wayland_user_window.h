#pragma once
// A native Wayland window of the user's own work, green, ordinary or
// full-screen, in a process of its own on the compositor's socket; it logs
// its focus and size changes to a file, which this reads back.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_window.h"
#include "window_log.h"

#include <memory>
#include <string>

namespace harness {

class WaylandUserWindow : public LoggingWindow {
public:
    // The log file goes into `folder`.
    WaylandUserWindow(const std::string &waylandDisplay, UserWindow::Kind kind, const std::string &folder);

    // Whether Qt's Wayland backend is installed for the window's program.
    static bool available();

    bool isRunning() { return process_->isRunning(); }
    WindowLog log() override;

private:
    std::string logFile_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace harness

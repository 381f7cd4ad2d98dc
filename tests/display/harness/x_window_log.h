#pragma once
// An X window of the user's, watched from a connection of our own: when it
// gains or loses the input focus and when its size changes. The window's own
// program is not changed; the times are those at which the events reach us.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_log.h"
#include "window_watch.h"

#include <string>

namespace harness {

class XWindowLog : public LoggingWindow {
public:
    XWindowLog(const std::string &display, WindowId window);
    ~XWindowLog() override;
    XWindowLog(const XWindowLog &) = delete;
    XWindowLog &operator=(const XWindowLog &) = delete;

    WindowLog log() override;

private:
    void record(WindowLogEntry::What what, int width = 0, int height = 0);

    Display *x_;
    WindowId window_;
    WindowLog log_;
    bool focused_ = false;
    int width_ = 0;
    int height_ = 0;
};

} // namespace harness

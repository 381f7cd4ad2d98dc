#pragma once
// A private virtual X server (Xvfb) on a display number of its own choosing,
// with a window manager where windows must be framed, stacked and maximized as
// on a desktop: openbox, icewm (with its task bar), or GNOME's mutter and
// KDE's kwin in their X11 modes.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"
#include "monitors.h"

#include <memory>
#include <optional>
#include <string>

namespace harness {

class XServer {
public:
    enum class WindowManager { Absent, Openbox, IceWM, Mutter, KWin };

    // Over TCP too, where a test reaches it by the host's own name; only this
    // host's own addresses are let in.
    enum class Tcp { Off, On };

    // The screen may be split into monitors before the window manager starts.
    explicit XServer(WindowManager manager, const std::string &screen = "1600x900x24",
                     const std::vector<MonitorArea> &monitors = {}, Tcp tcp = Tcp::Off);
    ~XServer();

    const std::string &display() const { return display_; }

    // Whether Xvfb, and the window manager asked for, are installed.
    static bool available(WindowManager manager);
    static const char *name(WindowManager manager);
    // The window manager of that name (openbox, icewm, mutter, kwin).
    static std::optional<WindowManager> named(const std::string &name);

private:
    // The window manager's home and runtime folder, made for it and removed after it.
    std::string folder_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> manager_;
    std::string display_;
};

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wayland_user_window.h"

#include <QLibraryInfo>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace harness {

// Starts a separate program that shows the window and writes a log, and turns that log into typed
// entries on demand. The two sides share only the file at logFile_, so log() can be called while
// the program is still writing. Its path is fixed before the process starts, because it is passed
// as an argument.
WaylandUserWindow::WaylandUserWindow(const std::string &waylandDisplay, UserWindow::Kind kind,
                                     const std::string &folder)
    : logFile_(folder + "/user-window.log")
{
    process_ = std::make_unique<ChildProcess>(ChildProcess::Options{
        .arguments = {GREEN_WAYLAND_WINDOW, kind == UserWindow::Kind::FullScreen ? "full-screen" : "ordinary",
                      logFile_},
        .environment = {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + waylandDisplay, "DISPLAY=",
                        "XDG_RUNTIME_DIR=" + folder, "HOME=" + folder},
    });
}

bool WaylandUserWindow::available()
{
    const std::string plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    return access((plugins + "/platforms/libqwayland-generic.so").c_str(), R_OK) == 0;
}

// Reads the file from the top at each call, so the result is the whole record and not just what is
// new. A file that cannot be opened gives an empty log.
WindowLog WaylandUserWindow::log()
{
    WindowLog log;
    std::ifstream file(logFile_);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        long long nanoseconds = 0;
        std::string what;
        if (!(fields >> nanoseconds >> what))
            continue;  // a line still being written
        // The number is taken as time since the epoch of Clock, which makes entries comparable
        // with Clock::now().
        const auto at = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
        WindowLogEntry entry{Clock::time_point(at), WindowLogEntry::What::Size};
        if (what == "focus-in") {
            entry.what = WindowLogEntry::What::FocusGained;
        } else if (what == "focus-out") {
            entry.what = WindowLogEntry::What::FocusLost;
        } else {
            char by = 0;
            // From "1500 size 640x480" this reads 640, the x and 480. A line with another word or
            // a malformed size is skipped.
            if (what != "size" || !(fields >> entry.width >> by >> entry.height) || by != 'x')
                continue;
        }
        log.push_back(entry);
    }
    return log;
}

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "nested_compositor.h"

#include "x_screenshot.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace harness {

namespace {

const std::string kScreen = std::to_string(Compositor::kWidth) + "x" + std::to_string(Compositor::kHeight);

} // namespace

NestedCompositor::NestedCompositor(Kind kind) : host_(XServer::WindowManager::Absent, kScreen + "x24")
{
    const std::string folder = folder_.path().toStdString(), runtime = folder + "/runtime";
    if (!folder_.isValid() || mkdir(runtime.c_str(), 0700) != 0 || mkdir((folder + "/home").c_str(), 0700) != 0)
        throw std::runtime_error("no folder for the compositor");
    // mutter ends when the program it was given to run ends.
    const std::string started = writeStartedScript(folder, {}, kind == Kind::Mutter), socket = uniqueSocketName();

    // Each takes the program to run once it is up as its last argument.
    std::vector<std::string> command{"dbus-run-session", "--"};
    std::vector<std::string> environment{"DISPLAY=" + host_.display(), "WAYLAND_DISPLAY=",
                                         "XDG_RUNTIME_DIR=" + runtime, "HOME=" + folder + "/home"};
    if (kind == Kind::Mutter) {
        command.insert(command.end(),
                       {"mutter", "--wayland", "--nested", "--wayland-display=" + socket, "--", started});
        // The size of its window, and so of its output.
        environment.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + kScreen);
    } else {
        // The packaged binary carries a file capability that a container
        // cannot grant; a plain copy runs without it.
        const std::string kwin = folder + "/kwin_wayland";
        std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);
        command.insert(command.end(), {kwin, "--x11-display", host_.display(), "--xwayland", "--socket", socket,
                                       "--width", std::to_string(kWidth), "--height", std::to_string(kHeight),
                                       started});
    }
    compositor_ =
        std::make_unique<ChildProcess>(
        ChildProcess::Options{.arguments = command, .environment = environment, .ownSession = true});
    try {
        readStartedNote(folder, runtime, *compositor_);
    } catch (...) {
        compositor_->stop();
        throw;
    }
}

NestedCompositor::~NestedCompositor()
{
    compositor_->stop();
}

bool NestedCompositor::screenshot(const std::string &path)
{
    return saveXScreen(host_.display(), path);
}

} // namespace harness

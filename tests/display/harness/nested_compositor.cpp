// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "nested_compositor.h"

#include "x_screenshot.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace harness {

namespace {

std::string screenSize(const Compositor::Output &output)
{
    return std::to_string(output.width) + "x" + std::to_string(output.height);
}

} // namespace

NestedCompositor::NestedCompositor(Kind kind, Output output)
    : host_(XServer::WindowManager::Absent, screenSize(output) + "x24")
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
        environment.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + screenSize(output));
    } else {
        // The packaged binary carries a file capability that a container
        // cannot grant; a plain copy runs without it.
        const std::string kwin = folder + "/kwin_wayland";
        std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);
        command.insert(command.end(), {kwin, "--x11-display", host_.display(), "--xwayland", "--socket", socket,
                                       "--width", std::to_string(output.width), "--height",
                                       std::to_string(output.height)});
        if (output.scale != 1)
            command.insert(command.end(), {"--scale", std::to_string(output.scale)});
        command.push_back(started);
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
    resume();
    compositor_->stop();
}

pid_t NestedCompositor::compositingProcess()
{
    // The one child of the session bus's runner that is not the bus.
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces and brackets.
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        const std::string name = line.substr(line.find('(') + 1, nameEnd - line.find('(') - 1);
        std::istringstream rest(line.substr(nameEnd + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == compositor_->pid() && (name == "mutter" || name == "kwin_wayland"))
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

bool NestedCompositor::screenshot(const std::string &path)
{
    return saveXScreen(host_.display(), path);
}

} // namespace harness

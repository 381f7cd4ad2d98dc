// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sway_compositor.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {

namespace {

// Runs sway in a temporary folder of its own and takes screenshots of it with grim. The
// constructor writes a start script and a configuration that executes it, hands both over to an
// unprivileged user when run as root, starts sway, and returns only after readStartedNote() has.
// Screenshots then go through the Wayland display of that running process, which lives until the
// destructor stops it.
constexpr uid_t kNobody = 65534;

} // namespace

SwayCompositor::SwayCompositor(Output output)
{
    const bool root = geteuid() == 0;
    const std::string folder = folder_.path().toStdString(), runtime = folder + "/runtime", home = folder + "/home";
    if (!folder_.isValid() || mkdir(runtime.c_str(), 0700) != 0 || mkdir(home.c_str(), 0700) != 0)
        throw std::runtime_error("no folder for sway");

    // A copy that nobody may run wherever the build tree is.
    const std::string access = folder + "/x_access_for_user";
    // Only root needs the copy, as only then does sway run under another user; otherwise the
    // script gets no access command.
    if (root)
        std::filesystem::copy_file(X_ACCESS_FOR_USER, access);
    const std::string started = writeStartedScript(folder, root ? access + " root" : "", false),
                      config = folder + "/config";
    {
        std::ofstream file(config);
        file << "xwayland enable\n"
             << "output * resolution " << output.width << "x" << output.height << " scale " << output.scale << "\n"
             << "exec " << started << "\n";
    }
    std::vector<std::string> command;
    if (root) {
        // Each of these must exist by now, or chown fails: the configuration was written and
        // closed in the block above. The two 0700 folders admit their owner alone, so sway could
        // not use them if they stayed root's.
        for (const std::string &path : {folder, runtime, home, started, config, access}) {
            if (chown(path.c_str(), kNobody, kNobody) != 0)
                throw std::runtime_error("cannot hand " + path + " to nobody");
        }
        const std::string id = std::to_string(kNobody);
        // A change of user can clear the signal a child gets when its parent dies; keep restores
        // it. setpriv then becomes sway by exec, so the pid held by compositor_ is sway's own.
        command.insert(command.end(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups",
                                       "--pdeathsig", "keep"});
    }
    command.insert(command.end(), {"sway", "-c", config});
    compositor_ = std::make_unique<ChildProcess>(ChildProcess::Options{
        .arguments = command,
        .environment = {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "DISPLAY=",
                        "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + runtime, "HOME=" + home},
        .ownSession = true,
    });
    try {
        readStartedNote(folder, runtime, *compositor_);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so sway is stopped
        // here.
        compositor_->stop();
        throw;
    }
}

SwayCompositor::~SwayCompositor()
{
    // Done here and not left to the base class, whose destructor runs only after compositor_ is
    // gone. folder_ is declared before compositor_ and so outlives it.
    resume();
    compositor_->stop();
}

bool SwayCompositor::screenshot(const std::string &path)
{
    // Little compression: a large scaled output is saved in time too.
    ChildProcess grim({.arguments = {"grim", "-l", "1", path}, .environment = {"WAYLAND_DISPLAY=" + waylandDisplay()}});
    return grim.waitForExit() == 0;
}

} // namespace harness

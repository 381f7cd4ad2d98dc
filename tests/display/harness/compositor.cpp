// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"

#include "leftover_guard.h"
#include "nested_compositor.h"
#include "sway_compositor.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace harness {

// Picks the subclass that runs a kind of compositor and holds what those subclasses share. A start
// is a handshake through one folder: writeStartedScript() leaves a script for the compositor to
// run, the script writes its sockets to a note, and readStartedNote() waits for that note and
// fills the names the accessors return.
std::unique_ptr<Compositor> Compositor::start(Kind kind, Output output)
{
    if (kind == Kind::Sway)
        return std::make_unique<SwayCompositor>(output);
    return std::make_unique<NestedCompositor>(kind, output);
}

std::unique_ptr<Compositor> Compositor::start(Kind kind)
{
    return start(kind, Output{});
}

void Compositor::stall()
{
    stalled_ = compositingProcess();
    // Only a positive number may reach kill(): 0 or a negative one would signal a process group or
    // every process it may.
    if (stalled_ > 0)
        kill(stalled_, SIGSTOP);
}

void Compositor::resume()
{
    if (stalled_ > 0)
        kill(stalled_, SIGCONT);
    // Forgotten once continued, so a second resume() signals nothing.
    stalled_ = -1;
}

std::string Compositor::missingPackages(Kind kind)
{
    std::vector<std::pair<const char *, const char *>> needed{{"Xwayland", "xwayland"}};
    if (kind == Kind::Sway) {
        needed.insert(needed.end(), {{"sway", "sway"}, {"grim", "grim"}, {"setpriv", "util-linux"}});
    } else {
        needed.insert(needed.end(), {{"Xvfb", "xvfb"}, {"dbus-run-session", "dbus-daemon"}});
        needed.push_back(kind == Kind::Mutter ? std::pair{"mutter", "mutter"}
                                              : std::pair{"kwin_wayland", "kwin-wayland"});
    }
    std::string missing;
    for (const auto &[program, package] : needed) {
        if (onPath(program) || missing.find(package) != std::string::npos)
            continue;
        if (!missing.empty())
            missing += ' ';
        missing += package;
    }
    return missing;
}

const char *Compositor::name(Kind kind)
{
    switch (kind) {
    case Kind::Mutter: return "mutter";
    case Kind::KWin: return "kwin_wayland";
    case Kind::Sway: return "sway";
    }
    return "";
}

// If `firstCommand` fails, the script exits before writing the note, so the reader throws. The
// folder goes between single quotes in the shell text and must hold none itself.
std::string Compositor::writeStartedScript(const std::string &folder, const std::string &firstCommand, bool stays)
{
    const std::string script = folder + "/started", note = folder + "/started-note";
    {
        // The inner scope closes the file before its path is returned: Linux refuses to execute a
        // file still open for writing.
        std::ofstream file(script);
        file << "#!/bin/sh\n"
             << (firstCommand.empty() ? "" : firstCommand + " || exit 1\n")
             // Written whole, then renamed: the reader never sees half a note.
             << "printf '%s\\n' \"$WAYLAND_DISPLAY\" \"$DISPLAY\" \"$XAUTHORITY\" > '" << note << ".new' && mv '"
             << note << ".new' '" << note << "'\n"
             << (stays ? "exec sleep infinity\n" : "");
    }
    chmod(script.c_str(), 0755);
    return script;
}

void Compositor::readStartedNote(const std::string &folder, const std::string &runtimeFolder, ChildProcess &compositor)
{
    const std::string note = folder + "/started-note";
    // 600 waits of 50 ms, about 30 seconds; after that the missing note makes the reads below fail
    // and throw.
    for (int i = 0; i < 600 && access(note.c_str(), R_OK) != 0; ++i) {
        if (!compositor.isRunning())
            throw std::runtime_error("the compositor ended as it started");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream file(note);
    if (!std::getline(file, wayland_) || !std::getline(file, x_) || wayland_.empty() || x_.empty())
        throw std::runtime_error("the compositor did not come up with Wayland and XWayland sockets");
    // May be empty, so it is not checked.
    std::getline(file, xAuthority_);
    // Display ":5" is noted under the key "x5".
    forgetRunningCopyOfDisplayAtEnd(x_);
    if (wayland_.front() != '/')
        wayland_ = runtimeFolder + "/" + wayland_;
}

std::string Compositor::uniqueSocketName()
{
    // The process number separates tests running side by side, the atomic count the starts within
    // one.
    static std::atomic<int> count{0};
    return "ardenvue-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

} // namespace harness

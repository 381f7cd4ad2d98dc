// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Wayland compositor as a user's desktop runs it, started privately for a
// test, with XWayland beside it: GNOME's mutter or KDE's kwin_wayland nested
// in a window of a private Xvfb, or sway (wlroots) on its headless backend.
// Each start has folders, sockets and a session bus of its own, so runs side
// by side never meet, and nothing it starts outlives it. Its one output is
// kWidth x kHeight pixels unless asked otherwise, and has no panel: the work
// area is the output.
#include "child_process.h"

#include <memory>
#include <string>

namespace harness {

class Compositor {
public:
    enum class Kind { Mutter, KWin, Sway };

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // The output's mode in pixels and its scale (sway and kwin only).
    struct Output {
        int width = kWidth;
        int height = kHeight;
        double scale = 1;
    };

    // Starts one and waits until its clients may connect; throws if it does not come up.
    static std::unique_ptr<Compositor> start(Kind kind, Output output);
    static std::unique_ptr<Compositor> start(Kind kind);
    // The Debian packages it lacks here; empty when it can run.
    static std::string missingPackages(Kind kind);
    static const char *name(Kind kind);

    virtual ~Compositor() = default;

    // The Wayland socket, as an absolute path (WAYLAND_DISPLAY takes one).
    const std::string &waylandDisplay() const { return wayland_; }
    // XWayland's display, and the authority file its clients need (empty: none).
    const std::string &xDisplay() const { return x_; }
    const std::string &xAuthority() const { return xAuthority_; }

    // Saves what the output shows now, as a PNG file.
    virtual bool screenshot(const std::string &path) = 0;

    // Stops the compositor's own process (SIGSTOP) as a compositor that
    // stalls, its XWayland and session left running, until resume(). The
    // compositor resumes before it is ended.
    void stall();
    void resume();

protected:
    Compositor() = default;
    // The process that composites, for stall() and resume().
    virtual pid_t compositingProcess() = 0;

    // A script for the compositor to run once it is up, in its clients'
    // environment: it runs `firstCommand` (if any), writes down the sockets
    // it was given, and ends, or `stays` for a compositor that would end with
    // it. Returns its path.
    static std::string writeStartedScript(const std::string &folder, const std::string &firstCommand, bool stays);
    // Waits for that script's note; relative Wayland socket names are taken in `runtimeFolder`.
    void readStartedNote(const std::string &folder, const std::string &runtimeFolder, ChildProcess &compositor);

    // A name of its own for this run's Wayland socket.
    static std::string uniqueSocketName();

private:
    std::string wayland_;
    std::string x_;
    std::string xAuthority_;
    pid_t stalled_ = -1;
};

} // namespace harness

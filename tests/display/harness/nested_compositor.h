#pragma once
// GNOME's mutter or KDE's kwin_wayland as a Wayland compositor nested in a
// window that fills a private Xvfb, each on a session bus of its own; what
// the user sees is that Xvfb's screen.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"
#include "x_server.h"

#include <QTemporaryDir>

namespace harness {

class NestedCompositor : public Compositor {
public:
    // Mutter or KWin; mutter takes no scale.
    NestedCompositor(Kind kind, Output output);
    ~NestedCompositor() override;

    bool screenshot(const std::string &path) override;

protected:
    // The compositor itself, not the session bus that leads its session.
    pid_t compositingProcess() override;

private:
    XServer host_;
    QTemporaryDir folder_;
    std::unique_ptr<ChildProcess> compositor_;
};

} // namespace harness

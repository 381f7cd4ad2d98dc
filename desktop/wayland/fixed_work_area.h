#pragma once
// XWayland's means: the compositor keeps an X11 window above as the window
// manager is asked, but lifts no maximized window above a full-screen one,
// nor lets one of fixed size be maximized; where it would open maximized it
// takes the work area's size, fixed, instead.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_means.h"

namespace desktop::wayland {

class FixedWorkArea final : public FrontMeans {
public:
    // `keptAbove`: how the window system keeps its own windows above.
    explicit FixedWorkArea(FrontMeans &keptAbove) : keptAbove_(keptAbove) {}

    const char *name() const override { return "kept above at the work area's fixed size"; }
    bool takesWorkAreaInsteadOfMaximized() const override { return true; }
    void keepInFront(QWidget &window) override { keptAbove_.keepInFront(window); }
    void stopKeepingInFront(QWidget &window) override { keptAbove_.stopKeepingInFront(window); }

private:
    FrontMeans &keptAbove_;
};

} // namespace desktop::wayland

#pragma once
// Which means keeps a window in front, from what the session offers: one
// table, read from the top, the first row that fits wins.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

namespace desktop {

// What the session offers, as far as the choice goes.
struct SessionOffers {
    // A Wayland compositor whose layers we can reach: it offers them, or has
    // yet to say (one that has not answered shows nothing anyway).
    bool layers = false;
    // Qt speaks X11 to XWayland.
    bool xwayland = false;
};

enum class FrontMeansKind {
    Overlay,        // the compositor's overlay layer, above every window
    FixedWorkArea,  // the window system's own window kept above, at the work area's size where it would be maximized
    OwnWindow,      // the window system's own window kept above
};

struct FrontMeansChoice {
    FrontMeansKind kind;
    const char *why;  // for the log
};

FrontMeansChoice chooseFrontMeans(const SessionOffers &offers);

} // namespace desktop

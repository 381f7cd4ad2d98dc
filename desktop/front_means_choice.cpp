// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_means_choice.h"

#include <algorithm>
#include <array>

namespace desktop {

namespace {

struct Row {
    bool (*fits)(const SessionOffers &);
    FrontMeansChoice choice;
};

// Chosen from what the compositor advertises, never from the desktop's name.
constexpr std::array kChoices{
    Row{[](const SessionOffers &o) { return o.layers; },
        {FrontMeansKind::Overlay, "the compositor offers layers, or has yet to say"}},
    Row{[](const SessionOffers &o) { return o.xwayland; },
        {FrontMeansKind::FixedWorkArea,
         "XWayland keeps an X11 window above, but lifts no maximized one over a full-screen window"}},
    Row{[](const SessionOffers &) { return true; },
        {FrontMeansKind::OwnWindow, "the window system's own window, kept above"}},
};

} // namespace

FrontMeansChoice chooseFrontMeans(const SessionOffers &offers)
{
    // The last row fits every session.
    return std::find_if(kChoices.begin(), kChoices.end(), [&](const Row &row) { return row.fits(offers); })->choice;
}

} // namespace desktop

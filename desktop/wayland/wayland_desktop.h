// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop of a Wayland session, whether Qt speaks Wayland or X11 through
// XWayland: it keeps a connection of its own to the compositor and chooses
// from what the compositor offers how windows that must reach the user are
// kept in front (front_means_choice.cpp). Everything else is left to the
// window system's own desktop, the one Qt speaks to.
//
// The compositor is asked at start-up, on a connection kept for the
// program's life and made again when lost. Until it has answered, windows
// are shown as for the overlay: a compositor that has not answered shows
// nothing anyway, and one that offers layers must never see them as windows
// that can hide or take the focus. Its answer then puts each window kept in
// front where it belongs.
#include "connection.h"
#include "desktop.h"
#include "fixed_work_area.h"
#include "front_means_choice.h"
#include "overlay.h"

#include <QElapsedTimer>
#include <memory>

namespace desktop::wayland {

class WaylandDesktop final : public QObject, public Desktop {
public:
    explicit WaylandDesktop(std::unique_ptr<Desktop> windowSystem);
    ~WaylandDesktop() override;

    FrontMeans &frontMeans() override;
    FrontMeans &ownWindowMeans() override;
    void beforeUnminimizingHidden(QWidget &window) override;
    std::optional<QMargins> frameMargins(QWidget &window) override;
    void followFrame(QWidget &window, FrameStated stated) override;
    void bringForward(QWidget &window) override;
    QScreen *screenWhereTheUserWorks() override;
    QScreen *screenAtPointer() override;

private:
    void connectToCompositor();
    void connectionLost();
    void placeKeptWindows();
    FrontMeans &meansOfKind(FrontMeansKind kind);

    std::unique_ptr<Desktop> windowSystem_;
    std::unique_ptr<Connection> connection_;
    QElapsedTimer connectedAt_;
    bool reconnectDue_ = false;
    FixedWorkArea fixedWorkArea_;
    Overlay overlay_;
};

} // namespace desktop::wayland

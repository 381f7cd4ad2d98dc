// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop of a Wayland session: where the compositor offers layers,
// windows that must reach the user are shown in its overlay layer, which no
// window covers; elsewhere the window system's own desktop keeps them in front
// as well as it can. Everything else is left to that desktop.
//
// The compositor is asked at start-up, on a connection kept for the
// program's life and made again when lost. Until it has answered, windows
// are shown as for the overlay: a compositor that has not answered shows
// nothing anyway, and one that offers layers must never see them as windows
// that can hide or take the focus. Its answer then puts each window kept in
// front where it belongs.
#include "connection.h"
#include "desktop.h"
#include "overlay_surface.h"

#include <QElapsedTimer>
#include <map>
#include <memory>

namespace desktop::wayland {

class OverlayDesktop final : public QObject, public Desktop {
public:
    explicit OverlayDesktop(std::unique_ptr<Desktop> windowSystem);
    ~OverlayDesktop() override;

    FrontMeans frontMeans() override;
    void keepInFront(QWidget &window) override;
    void stopKeepingInFront(QWidget &window) override;
    void beforeUnminimizingHidden(QWidget &window) override;
    std::optional<QMargins> frameMargins(QWidget &window) override;
    void followFrame(QWidget &window, FrameStated stated) override;
    void bringForward(QWidget &window) override;
    QScreen *screenWhereTheUserWorks() override;
    QScreen *screenAtPointer() override;

private:
    void connectToCompositor();
    void connectionLost();
    bool overlayOffered() const;
    void showInOverlay(QWidget &window);
    void placeKeptWindows();
    void showAgain(QWidget &window, bool inOverlay);

    std::unique_ptr<Desktop> windowSystem_;
    std::unique_ptr<Connection> connection_;
    QElapsedTimer connectedAt_;
    bool reconnectDue_ = false;
    // Every window kept in front, with its overlay surface where it has one.
    std::map<QWidget *, std::unique_ptr<OverlaySurface>> kept_;
};

} // namespace desktop::wayland

#pragma once
// The desktop of a Wayland session: where the compositor offers layers,
// windows that must reach the user are shown in its overlay layer, which no
// window covers; elsewhere the window system's own desktop keeps them in front
// as well as it can. Everything else is left to that desktop.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection.h"
#include "desktop.h"
#include "overlay_surface.h"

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
    void bringForward(QWidget &window) override;
    QScreen *screenWhereTheUserWorks() override;
    QScreen *screenAtPointer() override;

private:
    void connectionLost();

    std::unique_ptr<Desktop> windowSystem_;
    bool looked_ = false;
    std::unique_ptr<Connection> connection_;
    std::map<QWidget *, std::unique_ptr<OverlaySurface>> overlays_;
};

} // namespace desktop::wayland

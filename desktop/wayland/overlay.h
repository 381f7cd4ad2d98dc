// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer-shell means: the window is shown to Qt alone and its contents in
// the compositor's overlay layer, which no window covers, where a window that
// would open maximized fills the work area. A window shown before the
// compositor has answered waits for its answer.
#include "front_means.h"
#include "overlay_surface.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace desktop::wayland {

class Connection;

class Overlay final : public QObject, public FrontMeans {
public:
    // `notOffered` shows otherwise a window shown for an overlay that the
    // compositor no longer offers.
    explicit Overlay(std::function<void(QWidget &window)> notOffered);
    ~Overlay() override;

    const char *name() const override { return "the compositor's overlay layer"; }
    bool showsContentsItself() const override { return true; }
    void keepInFront(QWidget &window) override;
    void stopKeepingInFront(QWidget &window) override;

    // The connection its surfaces are made on, or none.
    void useConnection(Connection *connection) { connection_ = connection; }
    // Offered, or not known yet: the compositor has yet to answer.
    bool offered() const;
    // The compositor has answered: where it offers layers, the windows that
    // waited for its answer show in the overlay.
    void compositorAnswered();
    // The connection is gone, and with it every surface; the windows wait
    // for the next connection's answer.
    void surfacesLost();
    // The program ends: every window is let go before the connection.
    void letGo();

private:
    void showInOverlay(QWidget &window);

    std::function<void(QWidget &)> notOffered_;
    Connection *connection_ = nullptr;
    // Every window kept in front here, with its surface once it has one.
    std::map<QWidget *, std::unique_ptr<OverlaySurface>> kept_;
};

} // namespace desktop::wayland

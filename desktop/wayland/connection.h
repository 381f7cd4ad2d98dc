// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection of our own to the Wayland compositor, beside whatever Qt
// uses, for what Qt does not offer: surfaces in the compositor's layers.
// Nothing waits for the compositor: its messages are read when the event
// loop finds them on the socket, and what we ask is sent without blocking,
// so a compositor that stalls holds up none of the program's timers.
#include "output.h"

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zwlr_layer_shell_v1;

namespace desktop::wayland {

class Connection final : public QObject {
    Q_OBJECT
public:
    // The compositor of WAYLAND_DISPLAY, or null where none takes the
    // connection. What it offers is known once it has answered.
    static std::unique_ptr<Connection> open();
    ~Connection() override;

    // The compositor has listed what it offers.
    bool answered() const { return answered_; }
    // It offers what an overlay needs.
    bool offersLayers() const { return compositor_ && shm_ && layerShell_; }

    wl_compositor *compositor() const { return compositor_; }
    wl_shm *shm() const { return shm_; }
    zwlr_layer_shell_v1 *layerShell() const { return layerShell_; }
    // Both or neither: a fractional scale is drawn through a viewport.
    wp_fractional_scale_manager_v1 *fractionalScale() const { return viewporter_ ? fractionalScale_ : nullptr; }
    wp_viewporter *viewporter() const { return fractionalScale_ ? viewporter_ : nullptr; }

    const std::vector<std::unique_ptr<Output>> &outputs() const { return outputs_; }
    const Output *output(const wl_output *handle) const;

    // Sends what has been asked so far, now or as soon as the socket takes it.
    void flush();

Q_SIGNALS:
    void answeredNow();
    // An output came, went or changed its scale.
    void outputsChanged();
    // The compositor went away or ended the connection; every surface made
    // on it is gone.
    void lost();

private:
    explicit Connection(wl_display *display);
    static void announced(void *self, wl_registry *registry, std::uint32_t name, const char *interface,
                          std::uint32_t version);
    static void withdrawn(void *self, wl_registry *registry, std::uint32_t name);
    void read();
    void fail();

    wl_display *display_;
    wl_registry *registry_ = nullptr;
    wl_compositor *compositor_ = nullptr;
    wl_shm *shm_ = nullptr;
    zwlr_layer_shell_v1 *layerShell_ = nullptr;
    wp_fractional_scale_manager_v1 *fractionalScale_ = nullptr;
    wp_viewporter *viewporter_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    bool answered_ = false;
    bool failed_ = false;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
};

} // namespace desktop::wayland

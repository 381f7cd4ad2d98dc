#pragma once
// A connection of our own to the Wayland compositor, beside whatever Qt
// uses, for what Qt does not offer: surfaces in the compositor's layers.
// The compositor's messages arrive through the event loop; nothing waits.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QObject>
#include <QSocketNotifier>
#include <memory>

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct zwlr_layer_shell_v1;

namespace desktop::wayland {

class Connection final : public QObject {
    Q_OBJECT
public:
    // The compositor of WAYLAND_DISPLAY, if it answers and offers layers.
    static std::unique_ptr<Connection> toLayerShell();
    ~Connection() override;

    wl_compositor *compositor() const { return compositor_; }
    wl_shm *shm() const { return shm_; }
    zwlr_layer_shell_v1 *layerShell() const { return layerShell_; }

    // Sends what has been asked so far.
    void flush();

Q_SIGNALS:
    // The compositor went away; every surface made on this connection is gone.
    void lost();

private:
    explicit Connection(wl_display *display);
    static void announced(void *self, wl_registry *registry, std::uint32_t name, const char *interface,
                          std::uint32_t version);
    static void withdrawn(void *self, wl_registry *registry, std::uint32_t name);
    void dispatch();

    wl_display *display_;
    wl_registry *registry_ = nullptr;
    wl_compositor *compositor_ = nullptr;
    wl_shm *shm_ = nullptr;
    zwlr_layer_shell_v1 *layerShell_ = nullptr;
    std::unique_ptr<QSocketNotifier> readable_;
};

} // namespace desktop::wayland

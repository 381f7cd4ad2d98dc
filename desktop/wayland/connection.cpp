// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection.h"

#include "layer_shell_client.h"

#include <QDeadlineTimer>
#include <poll.h>
#include <wayland-client.h>
#include <cstring>

namespace desktop::wayland {

namespace {

// The versions we speak: a surface's buffer scale came with the compositor's third.
constexpr std::uint32_t kCompositorVersion = 3;
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kLayerShellVersion = 1;

// A compositor that takes the connection but never answers must not hold up
// the break it was asked about.
constexpr int kAnswerWithinMs = 1000;

template <class T>
T *bind(wl_registry *registry, std::uint32_t name, const wl_interface &interface, std::uint32_t offered,
        std::uint32_t wanted)
{
    return static_cast<T *>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// Waits until the compositor has answered everything asked so far, or the time is up.
bool roundTrip(wl_display *display, int timeoutMs)
{
    bool answered = false;
    static const wl_callback_listener listener = {
        .done = [](void *flag, wl_callback *, std::uint32_t) { *static_cast<bool *>(flag) = true; }};
    wl_callback *callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &answered);
    const QDeadlineTimer deadline(timeoutMs);
    bool broken = false;
    while (!answered && !broken) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                broken = true;
            if (broken || answered)
                break;
        }
        if (broken || answered)
            break;
        wl_display_flush(display);
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0 || poll(&ready, 1, int(left)) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        broken = wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0;
    }
    wl_callback_destroy(callback);
    return answered;
}

} // namespace

std::unique_ptr<Connection> Connection::toLayerShell()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<Connection> connection(new Connection(display));
    // One round trip brings every global the compositor offers.
    if (!roundTrip(display, kAnswerWithinMs) || !connection->compositor_ || !connection->shm_
        || !connection->layerShell_)
        return nullptr;
    connection->readable_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    connect(connection->readable_.get(), &QSocketNotifier::activated, connection.get(), &Connection::dispatch);
    return connection;
}

Connection::Connection(wl_display *display) : display_(display)
{
    static const wl_registry_listener listener = {.global = &Connection::announced,
                                                  .global_remove = &Connection::withdrawn};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

Connection::~Connection()
{
    readable_.reset();
    if (layerShell_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(layerShell_));
    if (shm_)
        wl_shm_destroy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

void Connection::flush()
{
    wl_display_flush(display_);
}

void Connection::announced(void *self, wl_registry *registry, std::uint32_t name, const char *interface,
                           std::uint32_t version)
{
    auto *connection = static_cast<Connection *>(self);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !connection->compositor_)
        connection->compositor_ =
            bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion);
    else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !connection->shm_)
        connection->shm_ = bind<wl_shm>(registry, name, wl_shm_interface, version, kShmVersion);
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !connection->layerShell_)
        connection->layerShell_ =
            bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
}

// The globals we use are never withdrawn while a compositor runs; outputs are,
// and the compositor moves or closes our surfaces itself.
void Connection::withdrawn(void *, wl_registry *, std::uint32_t) {}

void Connection::dispatch()
{
    if (wl_display_dispatch(display_) < 0) {
        readable_->setEnabled(false);
        Q_EMIT lost();
        return;
    }
    wl_display_flush(display_);
}

} // namespace desktop::wayland

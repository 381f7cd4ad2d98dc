// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection.h"

#include "desktop_log.h"
#include "fractional_scale_client.h"
#include "layer_shell_client.h"
#include "viewporter_client.h"

#include <wayland-client.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace desktop::wayland {

namespace {

// The versions we speak: a surface's buffer scale came with the compositor's
// third, an output's scale with its second, and its release with its third.
constexpr std::uint32_t kCompositorVersion = 3;
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kLayerShellVersion = 1;
constexpr std::uint32_t kFractionalScaleVersion = 1;
constexpr std::uint32_t kViewporterVersion = 1;

// Binding above the offered version is a protocol error that ends the connection, so the lower one
// is taken: offered 5 and wanted 3 binds 3, offered 1 binds 1. T must be the type that belongs to
// the interface, as the cast checks nothing.
template <class T>
T *bind(wl_registry *registry, std::uint32_t name, const wl_interface &interface, std::uint32_t offered,
        std::uint32_t wanted)
{
    return static_cast<T *>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

bool is(const char *interface, const wl_interface &wanted)
{
    return std::strcmp(interface, wanted.name) == 0;
}

} // namespace

std::unique_ptr<Connection> Connection::open()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    // The constructor asks for the registry before the sync below is sent. The compositor handles
    // requests in order, so the globals have been announced by the time the callback runs.
    std::unique_ptr<Connection> connection(new Connection(display));
    // The compositor lists every global it offers, then answers the sync.
    static const wl_callback_listener listener = {.done = [](void *self, wl_callback *callback, std::uint32_t) {
        // A sync callback fires once, and its proxy is ours to destroy.
        wl_callback_destroy(callback);
        auto *connection = static_cast<Connection *>(self);
        // Set before the signal, so that whoever receives it already finds answered() true.
        connection->answered_ = true;
        Q_EMIT connection->answeredNow();
    }};
    wl_callback_add_listener(wl_display_sync(display), &listener, connection.get());
    // Requests only gather in libwayland's buffer until flushed; without this the compositor would
    // have nothing to answer.
    connection->flush();
    return connection;
}

Connection::Connection(wl_display *display) : display_(display)
{
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_registry_listener listener = {.global = &Connection::announced,
                                                  .global_remove = &Connection::withdrawn};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    const int fd = wl_display_get_fd(display_);
    readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &Connection::read);
    writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would fire without pause; flush()
    // turns it on only while something is left unsent.
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this, &Connection::flush);
}

Connection::~Connection()
{
    // The notifiers watch a descriptor that the disconnect closes, and each proxy belongs to the
    // display, so the order is notifiers, proxies, registry, display.
    readable_.reset();
    writable_.reset();
    outputs_.clear();
    if (viewporter_)
        wp_viewporter_destroy(viewporter_);
    if (fractionalScale_)
        wp_fractional_scale_manager_v1_destroy(fractionalScale_);
    // Frees the proxy on our side only: at version 1, the one bound, the layer shell has no
    // destroy request to send.
    if (layerShell_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(layerShell_));
    if (shm_)
        wl_shm_destroy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

const Output *Connection::output(const wl_output *handle) const
{
    const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                    [&](const auto &output) { return output->handle() == handle; });
    return found == outputs_.end() ? nullptr : found->get();
}

void Connection::flush()
{
    if (failed_)
        return;
    // A stalled compositor leaves the socket full: the rest goes once it reads again.
    const bool sent = wl_display_flush(display_) >= 0;
    // EAGAIN means only that the socket is full; any other error is the end of the connection.
    if (!sent && errno != EAGAIN) {
        fail();
        return;
    }
    writable_->setEnabled(!sent);
}

void Connection::announced(void *self, wl_registry *registry, std::uint32_t name, const char *interface,
                           std::uint32_t version)
{
    // Runs for each global. The first of each kind is kept and later ones passed over, except
    // outputs, which are all kept; an interface not named here is ignored.
    auto *connection = static_cast<Connection *>(self);
    if (is(interface, wl_compositor_interface) && !connection->compositor_) {
        connection->compositor_ =
            bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion);
    } else if (is(interface, wl_shm_interface) && !connection->shm_) {
        connection->shm_ = bind<wl_shm>(registry, name, wl_shm_interface, version, kShmVersion);
    } else if (is(interface, zwlr_layer_shell_v1_interface) && !connection->layerShell_) {
        connection->layerShell_ =
            bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (is(interface, wp_fractional_scale_manager_v1_interface) && !connection->fractionalScale_) {
        connection->fractionalScale_ = bind<wp_fractional_scale_manager_v1>(
            registry, name, wp_fractional_scale_manager_v1_interface, version, kFractionalScaleVersion);
    } else if (is(interface, wp_viewporter_interface) && !connection->viewporter_) {
        connection->viewporter_ =
            bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, kViewporterVersion);
    } else if (is(interface, wl_output_interface)) {
        auto *output = bind<wl_output>(registry, name, wl_output_interface, version, kOutputVersion);
        qCDebug(waylandLog) << "output gained: the compositor's global" << name;
        // The callback may hold the bare pointer because the connection owns its outputs and
        // clears them in its destructor. A new output is not signalled here but at its done event,
        // when its scale is known.
        connection->outputs_.push_back(
            std::make_unique<Output>(output, name, [connection] { Q_EMIT connection->outputsChanged(); }));
    }
}

// Of the globals we use, only outputs come and go while a compositor runs;
// the compositor moves or closes our surfaces itself.
void Connection::withdrawn(void *self, wl_registry *, std::uint32_t name)
{
    auto *connection = static_cast<Connection *>(self);
    // The name is the global's number, so the removal of some other global matches no output and
    // signals nothing. The output is already out of the list when outputsChanged is sent.
    if (std::erase_if(connection->outputs_, [&](const auto &output) { return output->globalName() == name; }) > 0) {
        qCDebug(waylandLog) << "output lost: the compositor's global" << name;
        Q_EMIT connection->outputsChanged();
    }
}

// prepare_read refuses while messages are queued, hence the loop. Once it succeeds, the read must
// follow, and wl_display_read_events does that; the second dispatch then runs the listeners for
// what came in.
void Connection::read()
{
    // Messages already queued are handled before the socket is read again.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            fail();
            return;
        }
    }
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        fail();
        return;
    }
    // Listeners may have made requests while they ran; these go out now instead of waiting for the
    // next flush.
    flush();
}

void Connection::fail()
{
    // Reports the loss once, however many calls fail. The notifiers are turned off because a
    // closed socket stays readable and would wake the event loop again and again.
    if (failed_)
        return;
    failed_ = true;
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    Q_EMIT lost();
}

} // namespace desktop::wayland

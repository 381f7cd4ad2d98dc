// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay_surface.h"

#include "connection.h"
#include "layer_shell_client.h"

#include <QEvent>
#include <QPainter>
#include <wayland-client.h>
#include <algorithm>
#include <cmath>

namespace desktop::wayland {

namespace {

// What the compositor lists the surface as, for its own rules.
constexpr char kNamespace[] = "ardenvue";

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
    | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

} // namespace

OverlaySurface::OverlaySurface(Connection &connection, QWidget &window, bool fills)
    : connection_(connection), window_(&window), fills_(fills)
{
    create();
    // Qt paints the window after each change in an update request of its own.
    window.installEventFilter(this);
}

OverlaySurface::~OverlaySurface()
{
    if (window_)
        window_->removeEventFilter(this);
    destroy();
}

void OverlaySurface::create()
{
    static const zwlr_layer_surface_v1_listener listener = {.configure = &OverlaySurface::configured,
                                                             .closed = &OverlaySurface::closed};
    surface_ = wl_compositor_create_surface(connection_.compositor());
    // The pointer passes through to the window below, as the keyboard stays
    // with it: nothing here is there to be operated.
    wl_region *nowhere = wl_compositor_create_region(connection_.compositor());
    wl_surface_set_input_region(surface_, nowhere);
    wl_region_destroy(nowhere);

    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell(), surface_, nullptr,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    if (fills_) {
        zwlr_layer_surface_v1_set_anchor(layer_, kAllEdges);
        zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    } else {
        zwlr_layer_surface_v1_set_size(layer_, std::uint32_t(window_->width()), std::uint32_t(window_->height()));
    }
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The first commit carries no picture: the compositor answers with the size.
    wl_surface_commit(surface_);
    connection_.flush();
}

void OverlaySurface::destroy()
{
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    if (surface_)
        wl_surface_destroy(surface_);
    layer_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    buffers_.clear();
    connection_.flush();
}

void OverlaySurface::configured(void *self, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t width,
                                std::uint32_t height)
{
    auto *overlay = static_cast<OverlaySurface *>(self);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    overlay->configured_ = true;
    if (overlay->window_ && overlay->fills_ && width > 0 && height > 0)
        overlay->window_->resize(int(width), int(height));
    overlay->present();
}

void OverlaySurface::closed(void *self, zwlr_layer_surface_v1 *)
{
    // Its output went away: a new surface goes on an output that remains. One
    // closed before it was ever configured has no output to go to at all.
    auto *overlay = static_cast<OverlaySurface *>(self);
    const bool hadOutput = overlay->configured_;
    overlay->destroy();
    if (hadOutput)
        overlay->create();
}

bool OverlaySurface::eventFilter(QObject *, QEvent *event)
{
    // After Qt has painted the change, not before.
    if (event->type() == QEvent::UpdateRequest && !presentQueued_) {
        presentQueued_ = true;
        QMetaObject::invokeMethod(this, &OverlaySurface::present, Qt::QueuedConnection);
    }
    return false;
}

void OverlaySurface::present()
{
    presentQueued_ = false;
    if (!configured_ || !window_)
        return;
    // As sharp as Qt paints the window on a scaled screen, where the
    // compositor takes a scaled buffer.
    const bool scales =
        wl_proxy_get_version(reinterpret_cast<wl_proxy *>(surface_)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
    const int scale = scales ? std::max(1, int(std::ceil(window_->devicePixelRatioF()))) : 1;
    const QSize size = window_->size() * scale;
    std::erase_if(buffers_, [&](const auto &buffer) { return !buffer->busy() && buffer->image().size() != size; });
    auto free = std::find_if(buffers_.begin(), buffers_.end(), [](const auto &buffer) { return !buffer->busy(); });
    if (free == buffers_.end()) {
        std::unique_ptr<ShmBuffer> buffer = ShmBuffer::create(connection_.shm(), size);
        if (!buffer)
            return;
        buffers_.push_back(std::move(buffer));
        free = std::prev(buffers_.end());
    }
    ShmBuffer &buffer = **free;
    buffer.image().setDevicePixelRatio(scale);
    window_->render(&buffer.image());
    if (scales)
        wl_surface_set_buffer_scale(surface_, scale);
    wl_surface_attach(surface_, buffer.attach(), 0, 0);
    wl_surface_damage(surface_, 0, 0, window_->width(), window_->height());
    wl_surface_commit(surface_);
    connection_.flush();
}

} // namespace desktop::wayland

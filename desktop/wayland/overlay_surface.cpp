// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay_surface.h"

#include "connection.h"
#include "desktop_log.h"
#include "layer_shell_client.h"
#include "viewporter_client.h"

#include <QEvent>
#include <wayland-client.h>
#include <algorithm>
#include <cmath>

namespace desktop::wayland {

namespace {

// What the compositor lists the surface as, for its own rules.
constexpr char kNamespace[] = "ardenvue";

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
    | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

// One picture shown, one being drawn: a compositor that holds both, stalled
// for instance, gets the next only when it gives one back, so memory stays
// bounded however many changes it misses.
constexpr std::size_t kBuffers = 2;

} // namespace

OverlaySurface::OverlaySurface(Connection &connection, QWidget &window, bool fills, const Output *output)
    : connection_(connection), window_(&window), fills_(fills), output_(output ? output->handle() : nullptr)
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

    const Output *output = connection_.output(output_);
    scale_ = std::make_unique<SurfaceScale>(connection_, surface_, output, [this] { presentSoon(); });
    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell(), surface_,
                                                   output ? output->handle() : nullptr,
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
    scale_.reset();
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    if (surface_)
        wl_surface_destroy(surface_);
    layer_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    waitingForBuffer_ = false;
    buffers_.clear();
    connection_.flush();
}

void OverlaySurface::configured(void *self, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t width,
                                std::uint32_t height)
{
    auto *overlay = static_cast<OverlaySurface *>(self);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    const bool first = !overlay->configured_;
    overlay->configured_ = true;
    QWidget *window = overlay->window_;
    const QSize size{int(width), int(height)};
    const bool resized = window && overlay->fills_ && !size.isEmpty() && size != window->size();
    if (resized)
        window->resize(size);
    // The compositor asks again now and then for what it already has: the
    // picture shown answers it.
    if (first || resized) {
        overlay->presentSoon();
    } else {
        wl_surface_commit(overlay->surface_);
        overlay->connection_.flush();
    }
}

void OverlaySurface::closed(void *self, zwlr_layer_surface_v1 *)
{
    // Its output went away: a new surface goes on an output that remains,
    // of the compositor's choice. One closed before it was ever configured
    // has no output to go to at all.
    auto *overlay = static_cast<OverlaySurface *>(self);
    const bool hadOutput = overlay->configured_;
    qCDebug(waylandLog) << (overlay->window_ ? overlay->window_->objectName() : QString())
                        << (hadOutput ? "loses its output: a new surface goes on one that remains"
                                      : "was closed before it was shown: no output to go to");
    overlay->destroy();
    overlay->output_ = nullptr;
    if (hadOutput)
        overlay->create();
}

bool OverlaySurface::eventFilter(QObject *, QEvent *event)
{
    // After Qt has painted the change, not before.
    if (event->type() == QEvent::UpdateRequest)
        presentSoon();
    return false;
}

void OverlaySurface::presentSoon()
{
    if (presentQueued_)
        return;
    presentQueued_ = true;
    QMetaObject::invokeMethod(this, &OverlaySurface::present, Qt::QueuedConnection);
}

ShmBuffer *OverlaySurface::freeBuffer(QSize size)
{
    std::erase_if(buffers_, [&](const auto &buffer) { return !buffer->busy() && buffer->image().size() != size; });
    const auto free = std::find_if(buffers_.begin(), buffers_.end(), [](const auto &buffer) { return !buffer->busy(); });
    if (free != buffers_.end())
        return free->get();
    if (buffers_.size() >= kBuffers)
        return nullptr;
    std::unique_ptr<ShmBuffer> buffer = ShmBuffer::create(connection_.shm(), size);
    if (!buffer)
        return nullptr;
    buffer->onReleased([this] {
        if (waitingForBuffer_)
            presentSoon();
    });
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
}

void OverlaySurface::present()
{
    presentQueued_ = false;
    if (!configured_ || !window_)
        return;
    const QSize logical = window_->size();
    const double scale = scale_->scale();
    // A fractional scale is drawn to the pixel and shown through the
    // viewport; an integer one through the surface's buffer scale.
    const bool scales =
        wl_proxy_get_version(reinterpret_cast<wl_proxy *>(surface_)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
    wp_viewport *viewport = scale_->viewport();
    const double drawnAt = viewport ? scale : scales ? std::ceil(scale) : 1;
    const QSize size(int(std::lround(logical.width() * drawnAt)), int(std::lround(logical.height() * drawnAt)));
    ShmBuffer *buffer = freeBuffer(size);
    waitingForBuffer_ = !buffer;
    if (!buffer)
        return;
    buffer->image().setDevicePixelRatio(drawnAt);
    window_->render(&buffer->image());
    if (viewport)
        wp_viewport_set_destination(viewport, logical.width(), logical.height());
    else if (scales)
        wl_surface_set_buffer_scale(surface_, int(drawnAt));
    wl_surface_attach(surface_, buffer->attach(), 0, 0);
    wl_surface_damage(surface_, 0, 0, logical.width(), logical.height());
    wl_surface_commit(surface_);
    connection_.flush();
}

} // namespace desktop::wayland

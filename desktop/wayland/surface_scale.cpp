// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface_scale.h"

#include "connection.h"
#include "fractional_scale_client.h"
#include "viewporter_client.h"

#include <wayland-client.h>
#include <algorithm>

namespace desktop::wayland {

namespace {

constexpr double kFractionalUnit = 120;

} // namespace

SurfaceScale::SurfaceScale(Connection &connection, wl_surface *surface, const Output *madeFor,
                           std::function<void()> changed)
    : connection_(connection), madeFor_(madeFor ? madeFor->handle() : nullptr), changed_(std::move(changed))
{
    static const wl_surface_listener listener = {.enter = &SurfaceScale::entered, .leave = &SurfaceScale::left};
    // A listener cannot be taken off a surface again, so the surface must deliver no more events
    // once this object is gone.
    wl_surface_add_listener(surface, &listener, this);
    if (connection.fractionalScale()) {
        static const wp_fractional_scale_v1_listener fractionalListener = {
            .preferred_scale = [](void *self, wp_fractional_scale_v1 *, std::uint32_t scale) {
                auto *surfaceScale = static_cast<SurfaceScale *>(self);
                surfaceScale->preferred120_ = int(scale);
                surfaceScale->update();
            }};
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(connection.fractionalScale(), surface);
        wp_fractional_scale_v1_add_listener(fractional_, &fractionalListener, this);
        viewport_ = wp_viewporter_get_viewport(connection.viewporter(), surface);
    }
    connect(&connection, &Connection::outputsChanged, this, &SurfaceScale::update);
    // Set directly instead of through update(), so that changed_ does not run while the owner is
    // still constructing this object.
    scale_ = integerScale();
}

SurfaceScale::~SurfaceScale()
{
    if (viewport_)
        wp_viewport_destroy(viewport_);
    if (fractional_)
        wp_fractional_scale_v1_destroy(fractional_);
}

double SurfaceScale::scale() const
{
    return scale_;
}

int SurfaceScale::integerScale() const
{
    const auto &outputs = connection_.outputs();
    // The loop walks the connection's outputs, not on_, so a handle left in on_ for an output no
    // longer listed counts for nothing. A surface across outputs of scale 1 and 2 gets 2.
    int highest = 0, highestEntered = 0;
    for (const auto &output : outputs) {
        highest = std::max(highest, output->scale());
        if (std::find(on_.begin(), on_.end(), output->handle()) != on_.end())
            highestEntered = std::max(highestEntered, output->scale());
    }
    if (highestEntered > 0)
        return highestEntered;
    if (const Output *madeFor = connection_.output(madeFor_))
        return madeFor->scale();
    // With no outputs listed, highest is still 0 and the scale falls back to 1.
    return std::max(1, highest);
}

void SurfaceScale::update()
{
    // Until the compositor states a preference, preferred120_ is 0 and the integer scale holds. A
    // stated 180 gives 180 / 120 = 1.5, and from then on entering or leaving an output changes
    // nothing by itself.
    const double scale = preferred120_ > 0 ? preferred120_ / kFractionalUnit : integerScale();
    if (scale == scale_)
        return;
    // Stored before the callback, so that scale() already gives the new value inside it.
    scale_ = scale;
    changed_();
}

void SurfaceScale::entered(void *self, wl_surface *, wl_output *output)
{
    auto *surfaceScale = static_cast<SurfaceScale *>(self);
    surfaceScale->on_.push_back(output);
    surfaceScale->update();
}

void SurfaceScale::left(void *self, wl_surface *, wl_output *output)
{
    auto *surfaceScale = static_cast<SurfaceScale *>(self);
    std::erase(surfaceScale->on_, output);
    surfaceScale->update();
}

} // namespace desktop::wayland

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scale a surface is drawn at, from the outputs it is on: the compositor's
// preferred fractional scale where it offers one, else the highest integer
// scale among the outputs the surface entered, else that of the output it was
// made for, else the highest of all, so that the compositor only ever reduces
// the picture, never enlarges it.
#include <QObject>
#include <functional>
#include <vector>

struct wl_output;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace desktop::wayland {

class Connection;
class Output;

class SurfaceScale final : public QObject {
public:
    // `changed` runs when the scale changes, the surface to be drawn again.
    SurfaceScale(Connection &connection, wl_surface *surface, const Output *madeFor, std::function<void()> changed);
    ~SurfaceScale() override;

    double scale() const;
    // Drawn through a viewport, which then takes the surface's size; else
    // through the surface's integer buffer scale.
    wp_viewport *viewport() const { return viewport_; }

private:
    static void entered(void *self, wl_surface *surface, wl_output *output);
    static void left(void *self, wl_surface *surface, wl_output *output);
    void update();
    int integerScale() const;

    Connection &connection_;
    wl_output *madeFor_;
    std::function<void()> changed_;
    std::vector<wl_output *> on_;
    wp_fractional_scale_v1 *fractional_ = nullptr;
    wp_viewport *viewport_ = nullptr;
    int preferred120_ = 0;  // the compositor's preferred scale in 120ths, once told
    double scale_ = 1;
};

} // namespace desktop::wayland

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's contents shown as a surface in the compositor's overlay layer,
// above every window, full-screen ones included, and never given the
// keyboard. Qt keeps the window itself (shown to Qt alone); whatever it
// repaints is painted again into the surface, at the scale of the output the
// surface is on, and again whenever that scale changes. Its pictures exist
// only as long as the surface does.
#include "shm_buffer.h"
#include "surface_scale.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

struct wl_output;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace desktop::wayland {

class Connection;
class Output;

class OverlaySurface final : public QObject {
public:
    // `fills`: the surface takes the output's whole work area, as a maximized
    // window does; otherwise it keeps the window's size, centred. `output`:
    // where it shows; null leaves the choice to the compositor.
    OverlaySurface(Connection &connection, QWidget &window, bool fills, const Output *output);
    ~OverlaySurface() override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    void create();
    void destroy();
    static void configured(void *self, zwlr_layer_surface_v1 *surface, std::uint32_t serial, std::uint32_t width,
                           std::uint32_t height);
    static void closed(void *self, zwlr_layer_surface_v1 *surface);
    void presentSoon();
    void present();
    ShmBuffer *freeBuffer(QSize size);

    Connection &connection_;
    QPointer<QWidget> window_;
    bool fills_;
    wl_output *output_;
    wl_surface *surface_ = nullptr;
    zwlr_layer_surface_v1 *layer_ = nullptr;
    std::unique_ptr<SurfaceScale> scale_;
    bool configured_ = false;
    bool presentQueued_ = false;
    // A picture waits for a buffer the compositor still holds.
    bool waitingForBuffer_ = false;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

} // namespace desktop::wayland

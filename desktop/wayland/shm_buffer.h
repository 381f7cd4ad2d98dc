#pragma once
// One picture handed to the compositor: a wl_buffer over memory shared
// through a memfd, painted as a QImage. It is busy from the moment it is
// attached until the compositor releases it, and must not be painted over
// meanwhile.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace desktop::wayland {

class ShmBuffer {
public:
    // Null where the memory cannot be had.
    static std::unique_ptr<ShmBuffer> create(wl_shm *shm, QSize size);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer &) = delete;
    ShmBuffer &operator=(const ShmBuffer &) = delete;

    QImage &image() { return image_; }
    // The buffer to attach; it counts as busy from here until released.
    wl_buffer *attach();
    bool busy() const { return busy_; }
    // Runs each time the compositor gives the buffer back.
    void onReleased(std::function<void()> released) { onReleased_ = std::move(released); }

private:
    ShmBuffer(wl_buffer *buffer, void *memory, std::size_t bytes, QSize size);
    static void released(void *self, wl_buffer *buffer);

    wl_buffer *buffer_;
    void *memory_;
    std::size_t bytes_;
    QImage image_;
    bool busy_ = false;
    std::function<void()> onReleased_;
};

} // namespace desktop::wayland

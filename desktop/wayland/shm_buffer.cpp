// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace desktop::wayland {

namespace {

constexpr int kBytesPerPixel = 4;

} // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm *shm, QSize size)
{
    if (size.isEmpty())
        return nullptr;
    // Rows are packed without padding: a 300 by 200 picture has a stride of 1200 bytes and takes
    // 240000 bytes in all.
    const int stride = size.width() * kBytesPerPixel;
    const std::size_t bytes = std::size_t(stride) * size.height();
    const int fd = memfd_create("ardenvue-window", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void *memory = MAP_FAILED;
    // A new memfd is empty, so it gets its length before it is mapped; a failure of either step
    // leaves MAP_FAILED for the one check below.
    if (ftruncate(fd, off_t(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, int(bytes));
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the memory; the pool and the descriptor are done with.
    wl_shm_pool_destroy(pool);
    close(fd);
    std::unique_ptr<ShmBuffer> created(new ShmBuffer(buffer, memory, bytes, size));
    static const wl_buffer_listener listener = {.release = &ShmBuffer::released};
    // libwayland keeps the bare pointers, so the listener is static and the object stays on the
    // heap at one address.
    wl_buffer_add_listener(buffer, &listener, created.get());
    return created;
}

ShmBuffer::ShmBuffer(wl_buffer *buffer, void *memory, std::size_t bytes, QSize size)
    : buffer_(buffer), memory_(memory), bytes_(bytes),
      // XRGB8888 in little-endian memory is Qt's RGB32.
      image_(static_cast<uchar *>(memory), size.width(), size.height(), size.width() * kBytesPerPixel,
             QImage::Format_RGB32)
{
}

ShmBuffer::~ShmBuffer()
{
    // The proxy goes first, so no release event can reach this object afterwards; image_ only
    // borrows the memory and does not free it.
    wl_buffer_destroy(buffer_);
    munmap(memory_, bytes_);
}

wl_buffer *ShmBuffer::attach()
{
    busy_ = true;
    return buffer_;
}

void ShmBuffer::released(void *self, wl_buffer *)
{
    auto *buffer = static_cast<ShmBuffer *>(self);
    // Cleared before the callback runs, so that a callback looking for a free buffer already finds
    // this one.
    buffer->busy_ = false;
    if (buffer->onReleased_)
        buffer->onReleased_();
}

} // namespace desktop::wayland

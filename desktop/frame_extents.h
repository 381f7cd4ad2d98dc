#pragma once
// The frame a window manager will put around a window, asked before the
// window maps (the EWMH's _NET_REQUEST_FRAME_EXTENTS), so that the whole
// window, frame included, can be placed before anyone sees it. The answer is
// awaited on a connection of its own: Qt reads every event of its own.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QMargins>
#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace desktop {

class FrameExtents {
public:
    explicit FrameExtents(const QByteArray &displayName);
    ~FrameExtents();
    FrameExtents(const FrameExtents &) = delete;
    FrameExtents &operator=(const FrameExtents &) = delete;

    // The frame the window manager puts around `window`, shown or about to
    // be; none where it does not answer within `patience`, or answers no
    // such request.
    std::optional<QMargins> of(std::uint32_t window, bool shown, std::chrono::milliseconds patience);

private:
    bool requestAnswered();
    std::optional<QMargins> stated(std::uint32_t window);
    bool awaitStatement(std::uint32_t window, std::chrono::steady_clock::time_point deadline);

    xcb_connection_t *connection_ = nullptr;
    std::uint32_t root_ = 0, extents_ = 0, request_ = 0, supported_ = 0;
};

} // namespace desktop

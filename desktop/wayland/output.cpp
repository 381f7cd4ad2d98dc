// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <wayland-client.h>
#include <algorithm>

namespace desktop::wayland {

Output::Output(wl_output *output, std::uint32_t globalName, std::function<void()> scaled)
    : output_(output), globalName_(globalName), scaled_(std::move(scaled))
{
    // Every event has a handler, even an empty one, because libwayland aborts the program when an
    // event meets a null entry. A scale below 1 is raised to 1, and scaled_ waits for done.
    static const wl_output_listener listener = {
        .geometry = [](void *, wl_output *, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       const char *, const char *, std::int32_t) {},
        .mode = [](void *, wl_output *, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
        // The scale counts from here, all of the description being in.
        .done = [](void *self, wl_output *) { static_cast<Output *>(self)->scaled_(); },
        .scale = [](void *self, wl_output *,
                    std::int32_t factor) { static_cast<Output *>(self)->scale_ = std::max(1, int(factor)); },
        .name = [](void *, wl_output *, const char *) {},
        .description = [](void *, wl_output *, const char *) {},
    };
    wl_output_add_listener(output_, &listener, this);
}

Output::~Output()
{
    // The release request exists from version 3 on and tells the compositor that we are finished
    // with the output. Sent on an older binding it would be a protocol error, so there only our
    // proxy is destroyed.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(output_)) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

} // namespace desktop::wayland

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the compositor's outputs and its integer scale: the one a surface
// on it is drawn at where the compositor offers no finer scale.
#include <cstdint>
#include <functional>

struct wl_output;

namespace desktop::wayland {

class Output {
public:
    // `scaled` runs each time the compositor has told the output's scale anew.
    Output(wl_output *output, std::uint32_t globalName, std::function<void()> scaled);
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    wl_output *handle() const { return output_; }
    std::uint32_t globalName() const { return globalName_; }
    int scale() const { return scale_; }

private:
    wl_output *output_;
    std::uint32_t globalName_;
    std::function<void()> scaled_;
    int scale_ = 1;
};

} // namespace desktop::wayland

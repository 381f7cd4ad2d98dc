#pragma once
// A window of the program's own kind with no controls, shown as one of its
// kinds of window is: for what the desktop does with a window as it shows,
// hides and is framed, apart from any window's content.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"
#include "form.h"
#include "windows.h"

namespace testing {

// A cycle window: centred, shown without taking the focus.
inline constexpr ui::FormDesign kCycleProbe{.name = "CycleProbe", .caption = u"Cycle", .clientWidth = 4800,
                                            .clientHeight = 2400,
                                            .activation = ui::Activation::ShowWithoutActivating};
// The break window: a maximized cycle window.
inline constexpr ui::FormDesign kBreakProbe{.name = "BreakProbe", .caption = u"Break", .clientWidth = 4800,
                                            .clientHeight = 2400, .maximized = true,
                                            .activation = ui::Activation::ShowWithoutActivating};
// A window the user opens: centred, with the focus.
inline constexpr ui::FormDesign kOpenedProbe{.name = "OpenedProbe", .caption = u"Opened", .clientWidth = 4800,
                                             .clientHeight = 2400};

class ProbeForm final : public ui::Form {
public:
    ProbeForm(ui::Windows &windows, const ui::FormDesign &design) : Form(windows, design, {}) {}
};

} // namespace testing

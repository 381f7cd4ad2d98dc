#pragma once
// The windows that one folder opens in another's, named by what they are for.
// The folder that owns such a window gives its form the role
// (static constexpr ui::WindowRole kRole), and the registry learns it when the
// form is defined: a misspelt role does not build, and the window that opens
// one needs none of its owner's headers.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

namespace ui {

enum class WindowRole {
    Welcome,   // guidance's; opened at start-up, and when the program is started again
    Settings,  // settings'; opened by the welcome and help windows
};

} // namespace ui

#pragma once
// The welcome window: the launcher that start-up leaves on screen. Its picture
// buttons open the help, refresh-rate guide, settings and methods windows;
// its close box closes only itself.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "window_roles.h"

namespace guidance {

class Form9 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form9";
    static constexpr ui::WindowRole kRole = ui::WindowRole::Welcome;
    explicit Form9(ui::Windows &windows);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};

} // namespace guidance

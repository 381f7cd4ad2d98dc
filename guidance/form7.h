#pragma once
// The help window: one fixed page about the program, whose picture buttons
// open the settings, refresh-rate guide and methods windows.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace guidance {

class Form7 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form7";
    explicit Form7(ui::Windows &windows);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
};

} // namespace guidance

#pragma once
// The confirmation window that the settings window's Cancel opens: Yes gives
// the unsaved choice up, No goes back to it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace settings {

class Form5 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form5";
    explicit Form5(ui::Windows &windows);

    void Command1_Click();
    void Command2_Click();
};

} // namespace settings

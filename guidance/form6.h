#pragma once
// The methods window: three panels of eye-care advice (the palm exercise,
// looking into the distance, the working position), one visible at a time,
// chosen by the picture buttons down the left side.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace guidance {

class Form6 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form6";
    explicit Form6(ui::Windows &windows);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
};

} // namespace guidance

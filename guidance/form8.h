#pragma once
// The refresh-rate guide: which rate to set and how to set it in the
// system's display settings, in five steps with four screenshots.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace guidance {

class Form8 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form8";
    explicit Form8(ui::Windows &windows);

    void Command2_Click();
};

} // namespace guidance

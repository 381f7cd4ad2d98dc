#pragma once
// The notice: six seconds of asking the user to look away from the monitor.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace cycle {

class Form2 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form2";
    explicit Form2(ui::Windows &windows);
};

} // namespace cycle

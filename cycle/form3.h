#pragma once
// The break window: maximized, white, counting twenty seconds down. It is
// only ever hidden, so what one break writes into it carries to the next.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace cycle {

class Form3 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form3";
    explicit Form3(ui::Windows &windows);
};

} // namespace cycle

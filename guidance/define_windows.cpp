// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "define_windows.h"

#include "form4.h"
#include "form6.h"
#include "form7.h"
#include "form8.h"
#include "form9.h"

namespace guidance {

// Registers five window types; this must precede any show("Form4"), show("Form6") or show("Form8")
// call, because those calls find their window by name.
void defineWindows(ui::Windows &windows)
{
    windows.define<settings::Form4>();
    windows.define<Form6>();
    windows.define<Form7>();
    windows.define<Form8>();
    windows.define<Form9>();
}

} // namespace guidance

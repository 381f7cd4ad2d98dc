#pragma once
// The welcome and help windows open the settings, methods, guide and help
// windows by name; this makes every one of them known to the registry.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows.h"

namespace guidance {

void defineWindows(ui::Windows &windows);

} // namespace guidance

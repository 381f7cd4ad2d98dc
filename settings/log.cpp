// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "log.h"

namespace settings {

// Debug lines off unless asked for.
Q_LOGGING_CATEGORY(lcSettings, "ardenvue.settings", QtInfoMsg)

} // namespace settings

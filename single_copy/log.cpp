// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "log.h"

namespace single_copy {

// Debug lines off unless asked for.
Q_LOGGING_CATEGORY(lcSingleCopy, "ardenvue.single_copy", QtInfoMsg)

} // namespace single_copy

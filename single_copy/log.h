// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running copy's decisions, for a user to send: the place chosen, a
// running copy found or not and why, the hand-over, a caller refused. Quiet
// unless QT_LOGGING_RULES turns "ardenvue.single_copy" on.
#include <QLoggingCategory>

namespace single_copy {

Q_DECLARE_LOGGING_CATEGORY(lcSingleCopy)

} // namespace single_copy

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's decisions, for a user to send: where the file is, and
// why a read fell back to the default or a save failed. Quiet unless
// QT_LOGGING_RULES turns "ardenvue.settings" on.
#include <QLoggingCategory>

namespace settings {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace settings

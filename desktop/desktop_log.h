#pragma once
// The folder's logging categories: each decision and why, at debug level,
// which prints only where QT_LOGGING_RULES turns it on ("ardenvue.*=true").
// Each folder that logs has one such header, <folder>_log.h, declaring its
// categories in its namespace, and defines them in <folder>_log.cpp with
// QtInfoMsg as the default level.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLoggingCategory>

namespace desktop {

Q_DECLARE_LOGGING_CATEGORY(x11Log)
Q_DECLARE_LOGGING_CATEGORY(waylandLog)

} // namespace desktop

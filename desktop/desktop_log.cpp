// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_log.h"

namespace desktop {

Q_LOGGING_CATEGORY(x11Log, "ardenvue.desktop.x11", QtInfoMsg)
Q_LOGGING_CATEGORY(waylandLog, "ardenvue.desktop.wayland", QtInfoMsg)

} // namespace desktop

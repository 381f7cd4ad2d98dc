// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder that the system gives the user's programs for their
// configuration, as its own rules find it; one file per system says how.
#include <QString>

namespace settings {

// Absolute and clean; empty where the system names none for this user.
QString userConfigFolder();

} // namespace settings

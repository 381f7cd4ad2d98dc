// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clearing a name in the private place for the running copy's own use.
#include <QString>

namespace single_copy {

// Removes whatever stands at the path without following it or opening it: a
// file, pipe, device, socket, symbolic link, or a folder with all it holds.
// True when nothing stands there any more.
bool removeEntry(const QString &path);

} // namespace single_copy

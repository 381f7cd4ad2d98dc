#pragma once
// The folder where the running copy keeps its lock and its socket: one only
// the user can reach, so that nobody else can block or fool a start. It is the
// session's runtime folder ($XDG_RUNTIME_DIR) when that is fit, otherwise a
// folder of the user's own in the temporary folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

namespace desktop {

// The longest name the running copy keeps in the folder; the folder's path
// must leave room for it within a socket address.
inline constexpr int kLongestNameInside = 52;

struct RuntimeFolder {
    QString path;     // empty when no fit folder could be had
    QString problem;  // then why, for the user
};

// Makes the folder of the user's own where it must.
RuntimeFolder privateRuntimeFolder();

// The user's alone: a folder of the user's, mode 0700, not a link to one.
bool isPrivateFolder(const QString &path);

// Where the environment names no runtime folder, or a relative one, names this
// one instead: Qt then neither warns about it nor makes a folder of its own.
void lendRuntimeFolder(const RuntimeFolder &folder);

} // namespace desktop

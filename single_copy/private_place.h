// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The place where the running copy keeps its lock and its socket: one per
// user that every start finds whatever its environment says, and that no
// other user can make first, hold or look into. On Linux it is
// /run/user/<uid> where the system gives the user one; otherwise a folder in
// the user's home, one per machine, since machines may share a home. One
// file per system says how.
#include <QString>

namespace single_copy {

struct PrivatePlace {
    QString path;     // empty when the user has no private place
    QString problem;  // then why, for the user
};

// Where Linux keeps what decides the place; a test gives its own.
struct PlaceSources {
    QString runUser = QStringLiteral("/run/user");
    QString home;  // empty: the home the user database names
    QString machineId = QStringLiteral("/etc/machine-id");
};

// Makes the folder in the home where it must.
PrivatePlace privatePlace(const PlaceSources &sources = {});

// Where the environment names no runtime folder of the user's alone, names
// the place instead: Qt then neither warns nor makes a folder in the shared
// temporary folder.
void lendPlace(const PrivatePlace &place);

} // namespace single_copy

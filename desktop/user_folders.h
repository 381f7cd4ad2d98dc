#pragma once
// The user's folders as the libraries below Qt read them from the
// environment. Given a relative HOME or XDG_*_HOME, fontconfig (its cache)
// and Mesa (its shader cache) would write into whatever folder the program
// was started in. Call before the application object exists.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later

namespace desktop {

// A HOME that names no folder (unset, empty or relative) becomes the home the
// user's account names, as a login would set it and as the settings folder is
// found; without an account to name one, HOME is left unset, and those
// libraries keep no cache. A relative XDG base folder is dropped, as the XDG
// base-directory rules say, so that its default under HOME counts.
void settleUserFolders();

} // namespace desktop

#pragma once
// The one stored setting: the work-period code in temp.dat (settings_path.h says where).
// Nothing keeps a copy of it in memory; every read goes to the file.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_path.h"

#include <QString>
#include <array>
#include <optional>

namespace settings {

// The work period that the user chose; its value is the code in the file.
enum class SettingCode { Minutes20 = 1, Minutes30 = 2, Minutes45 = 3, Minutes60 = 4 };

constexpr int number(SettingCode code) { return static_cast<int>(code); }

// Every code, in the order of the settings window's options.
inline constexpr std::array kCodes = {SettingCode::Minutes20, SettingCode::Minutes30, SettingCode::Minutes45,
                                      SettingCode::Minutes60};

// The code a settings file cannot give (missing, unreadable, no number): the
// 20 minutes that the help page calls the default.
inline constexpr SettingCode kDefaultCode = SettingCode::Minutes20;

// The stored code; none when the file holds a number other than 1 to 4. Only
// the user's own regular file is read, also through the user's own symlinks:
// anything else at the path (another user's file or link, a folder, pipe or
// device) reads as unreadable, and the read never waits on it.
std::optional<SettingCode> ReadSettingCode();

struct WriteResult {
    bool ok = false;
    QString path;    // the file that was to be written
    QString reason;  // why it failed, for the user
};

// Replaces the file atomically with exactly "N\r\n", also through the user's
// own symlink to a file of theirs. Anything else at the path is not touched:
// the write fails. Every error counts, down to the data reaching the disk; a
// failure leaves the old file as it was and says why.
WriteResult WriteSettingCode(SettingCode code);

// The parsing rule, for bytes from the start of the file; `wholeFile` says
// whether they are all of it.
std::optional<SettingCode> parseSettingCode(const QByteArray &prefix, bool wholeFile);

// How much of the file a read looks at. A first field that has not ended
// within it reads as unreadable.
inline constexpr qint64 kReadLimit = 4096;
// How many characters of the first field count: blanks, and zeros before its
// first other digit, do not. A longer field reads as unreadable.
inline constexpr qsizetype kFieldLimit = 64;

} // namespace settings

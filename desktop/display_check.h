#pragma once
// Whether the display the program is about to open answers. Without this
// check Qt aborts on a missing display, with advice to reinstall the program;
// and a display that takes connections but answers nothing, as a stopped X
// server does, would hold the start for ever.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QString>
#include <optional>

namespace desktop {

// How long a display may take to answer.
inline constexpr int kDisplayAnswerMs = 5000;

// Why the program has no display to show its windows on, for the user; none
// when the display answers or when the backend is one the check cannot know.
// Never waits longer than kDisplayAnswerMs.
std::optional<QString> displayProblem(const QByteArray &qtPlatform, const QByteArray &display,
                                      const QByteArray &waylandDisplay);

// The one line that tells the user what to do instead.
QString noDisplayMessage(const QString &reason, const QString &program);

} // namespace desktop

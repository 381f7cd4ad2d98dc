#pragma once
// Which of Qt's window-system backends the program runs on. Where a session
// offers both Wayland and X11, it takes X11 (XWayland): there the compositor
// honours "keep above", which Wayland gives no client. A backend the user
// chose with QT_QPA_PLATFORM always wins.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>

namespace desktop {

struct SessionEnvironment {
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray display;         // DISPLAY
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM
};

SessionEnvironment sessionEnvironment();

// The backend to ask Qt for; empty to leave the choice to Qt or the user.
QByteArray qtPlatformFor(const SessionEnvironment &session);

// Asks Qt for the chosen backend; call before the application object exists.
void choosePlatform(const SessionEnvironment &session);

} // namespace desktop

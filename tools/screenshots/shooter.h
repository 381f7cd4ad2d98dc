#pragma once
// Screenshots of the real windows on a real X display (Xvfb with a window
// manager, so that windows are framed and maximized as a user sees them).
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_clock.h"
#include "windows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QString>

class Shooter {
public:
    explicit Shooter(const QString &outputDir);

    ui::Windows &windows() { return windows_; }
    testing::VirtualClock &clock() { return clock_; }

    // Waits until the window is mapped and laid out (maximized where its
    // design says), then saves its frame as <outputDir>/<fileName>.png.
    void shoot(QWidget &window, const QString &fileName);

    // Lets the window system and the event loop settle.
    void settle(int milliseconds = 400);

private:
    QTemporaryDir settingsDir_;  // the cycle reads its settings here, not beside the tool
    testing::VirtualClock clock_;
    ui::Windows windows_{clock_};
    QDir outputDir_;
};

// One function per area of the program; each shows its windows through
// windows(), shoots them, and unloads them again so they hide nothing later.
void shootCycleWindows(Shooter &shooter);
void shootSettingsWindows(Shooter &shooter);
void shootMethodsAndRefreshWindows(Shooter &shooter);
void shootHelpAndWelcomeWindows(Shooter &shooter);

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form7.h"
#include "form9.h"
#include "shooter.h"

void shootHelpAndWelcomeWindows(Shooter &shooter)
{
    ui::Windows &windows = shooter.windows();
    guidance::Form9 &welcome = windows.show<guidance::Form9>();
    shooter.shoot(welcome, QStringLiteral("Form9"));
    // The help window as the user reaches it, through the welcome window's help button.
    welcome.Command1_Click();
    guidance::Form7 &help = *windows.find<guidance::Form7>();
    shooter.shoot(help, QStringLiteral("Form7"));
    windows.unload(help);
    windows.unload(welcome);
}

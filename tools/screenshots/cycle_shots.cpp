// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "form3.h"
#include "shooter.h"

void shootCycleWindows(Shooter &shooter)
{
    ui::Windows &windows = shooter.windows();
    shooter.shoot(windows.show<cycle::Form1>(), QStringLiteral("Form1"));

    testing::VirtualClock &clock = shooter.clock();
    clock.advanceTo(1203000);  // the notice, 20 minutes in
    shooter.shoot(*windows.find("Form2"), QStringLiteral("Form2"));
    clock.advanceTo(1209000 + 4000);  // the first break, "16" on the countdown
    shooter.shoot(*windows.find("Form3"), QStringLiteral("Form3.first-break"));
    clock.advanceTo(1233000);  // the main window shown and hidden again
    shooter.settle();          // minutes pass here, not microseconds
    clock.advanceTo(1230000 + 1209000 + 4000);  // the same moment of the second break
    shooter.shoot(*windows.find("Form3"), QStringLiteral("Form3.later-break"));
    clock.advanceTo(1230000 + 1230000 + 3000);  // the main window shown and hidden again
}

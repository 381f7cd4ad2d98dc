// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form6.h"
#include "form8.h"
#include "shooter.h"

#include <QTest>

void shootMethodsAndRefreshWindows(Shooter &shooter)
{
    ui::Windows &windows = shooter.windows();
    guidance::Form6 &methods = windows.show<guidance::Form6>();
    shooter.shoot(methods, QStringLiteral("Form6.Frame1"));
    // The other panels as the user reaches them, through their picture buttons.
    QTest::mouseClick(&methods.button("Command3"), Qt::LeftButton);
    shooter.shoot(methods, QStringLiteral("Form6.Frame2"));
    QTest::mouseClick(&methods.button("Command4"), Qt::LeftButton);
    shooter.shoot(methods, QStringLiteral("Form6.Frame3"));
    windows.unload(methods);

    guidance::Form8 &guide = windows.show<guidance::Form8>();
    shooter.shoot(guide, QStringLiteral("Form8"));
    windows.unload(guide);
}

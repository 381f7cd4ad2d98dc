// Screenshots of every window, as a user sees them, into docs/screenshots.
// Run under an X server with a window manager: `make screenshots`.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "define_windows.h"
#include "shooter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const QStringList args = app.arguments();
    Shooter shooter(args.size() > 1 ? args[1] : QStringLiteral("docs/screenshots"));
    guidance::defineWindows(shooter.windows());

    shootCycleWindows(shooter);
    shootSettingsWindows(shooter);
    shootMethodsAndRefreshWindows(shooter);
    shootHelpAndWelcomeWindows(shooter);
    return 0;
}

// Screenshots of every window, as a user sees them, into docs/screenshots.
// Run under an X server with a window manager: see scripts/screenshots.sh.
#include "application.h"
#include "form9.h"
#include "shooter.h"

#include <QApplication>

// Areas whose windows have not landed yet are skipped.
__attribute__((weak)) void shootSettingsWindows(Shooter &shooter);
__attribute__((weak)) void shootMethodsAndRefreshWindows(Shooter &shooter);
__attribute__((weak)) void shootHelpAndWelcomeWindows(Shooter &shooter);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    const QStringList args = app.arguments();
    Shooter shooter(args.size() > 1 ? args[1] : QStringLiteral("docs/screenshots"));
    shooter.windows().define<guidance::Form9>();

    shootCycleWindows(shooter);
    for (auto area : {shootSettingsWindows, shootMethodsAndRefreshWindows, shootHelpAndWelcomeWindows}) {
        if (area)
            area(shooter);
    }
    return 0;
}

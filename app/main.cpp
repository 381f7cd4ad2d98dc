#include "application.h"
#include "clock.h"
#include "form1.h"
#include "define_windows.h"
#include "windows.h"

#include <QApplication>
#include <cstdio>

namespace {

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "ardenvue: no display to show its windows on; "
                             "start it in a desktop session, or under Xvfb: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    ui::setUpApplication(app);

    ui::QtClock clock;
    ui::Windows windows(clock);
    guidance::defineWindows(windows);
    QObject::connect(&windows, &ui::Windows::unloaded, &app, [](const QString &name) {
        if (name == QLatin1StringView(cycle::Form1::kName))
            QCoreApplication::quit();
    });

    // Loading the main window runs its Form_Load, which opens the welcome
    // window; the main window is then shown in front of it.
    windows.show<cycle::Form1>();
    return app.exec();
}

#include "application.h"
#include "clock.h"
#include "define_windows.h"
#include "desktop.h"
#include "display_check.h"
#include "form1.h"
#include "platform_choice.h"
#include "running_copy.h"
#include "windows.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    const app::SessionEnvironment session = app::sessionEnvironment();
    app::choosePlatform(session);
    if (const auto problem = ui::displayProblem(qgetenv("QT_QPA_PLATFORM"), session.display, session.waylandDisplay)) {
        std::fprintf(stderr, "%s\n", qPrintable(ui::noDisplayMessage(*problem, QString::fromLocal8Bit(argv[0]))));
        return 1;
    }
    QApplication app(argc, argv);
    ui::setUpApplication(app);

    app::RunningCopy runningCopy(app::runtimeFolder(), app::sessionDisplay());
    switch (runningCopy.start()) {
    case app::RunningCopy::Start::First:
        break;
    case app::RunningCopy::Start::HandedOver:
        return 0;
    case app::RunningCopy::Start::NoAnswer:
        std::fprintf(stderr, "%s\n", qPrintable(runningCopy.noAnswerMessage()));
        return 1;
    }

    ui::QtClock clock;
    ui::Windows windows(clock);
    guidance::defineWindows(windows);
    QObject::connect(&windows, &ui::Windows::unloaded, &app, [](const QString &name) {
        if (name == QLatin1StringView(cycle::Form1::kName))
            QCoreApplication::quit();
    });
    // A later start stands for the user asking for the welcome window again.
    QObject::connect(&runningCopy, &app::RunningCopy::welcomeWindowAsked, &app,
                     [&windows] { ui::desktop().bringForward(windows.show("Form9")); });

    // Loading the main window runs its Form_Load, which opens the welcome
    // window; the main window is then shown in front of it.
    windows.show<cycle::Form1>();
    return app.exec();
}

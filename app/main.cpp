// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "clock.h"
#include "define_windows.h"
#include "desktop.h"
#include "display_check.h"
#include "form1.h"
#include "platform_choice.h"
#include "running_copy.h"
#include "runtime_folder.h"
#include "session_key.h"
#include "windows.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// A start from the menu must not leave the user looking at nothing.
int tellNoAnswer(const desktop::RunningCopy::NoAnswerMessage &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message.line));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardenvue"), message.headline, QMessageBox::Ok);
    box.setInformativeText(message.advice);
    box.exec();
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const desktop::SessionEnvironment session = desktop::sessionEnvironment();
    desktop::choosePlatform(session);
    if (const auto problem = desktop::displayProblem(qgetenv("QT_QPA_PLATFORM"), session.display, session.waylandDisplay)) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop::noDisplayMessage(*problem, QString::fromLocal8Bit(argv[0]))));
        return 1;
    }
    const desktop::RuntimeFolder runtimeFolder = desktop::privateRuntimeFolder();
    desktop::lendRuntimeFolder(runtimeFolder);
    QApplication app(argc, argv);
    ui::setUpApplication(app);

    desktop::RunningCopy runningCopy(runtimeFolder, desktop::sessionKey());
    switch (runningCopy.start()) {
    case desktop::RunningCopy::Start::First:
        break;
    case desktop::RunningCopy::Start::HandedOver:
        return 0;
    case desktop::RunningCopy::Start::NoAnswer:
        return tellNoAnswer(runningCopy.noAnswerMessage());
    }

    ui::QtClock clock;
    ui::Windows windows(clock);
    guidance::defineWindows(windows);
    QObject::connect(&windows, &ui::Windows::unloaded, &app, [](const QString &name) {
        if (name == QLatin1StringView(cycle::Form1::kName))
            QCoreApplication::quit();
    });
    // A later start stands for the user asking for the welcome window again.
    QObject::connect(&runningCopy, &desktop::RunningCopy::welcomeWindowAsked, &app,
                     [&windows] { desktop::current().bringForward(windows.show("Form9")); });

    // Loading the main window runs its Form_Load, which opens the welcome
    // window; the main window is then shown in front of it.
    windows.show<cycle::Form1>();
    return app.exec();
}

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "clock.h"
#include "define_windows.h"
#include "desktop.h"
#include "display_check.h"
#include "display_watchdog.h"
#include "form1.h"
#include "platform_choice.h"
#include "private_place.h"
#include "running_copy.h"
#include "session_key.h"
#include "user_folders.h"
#include "windows.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

// A start from the menu must not leave the user looking at nothing.
int tellNoAnswer(const single_copy::CopyMessage &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message.line));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardenvue"), message.headline, QMessageBox::Ok);
    box.setInformativeText(message.advice);
    box.exec();
    return 1;
}

// Beside the welcome window, which may be a second copy's: the user who
// started it from the menu learns why, and the start goes on.
void tellUnsure(const single_copy::CopyMessage &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message.line));
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ardenvue"), message.headline, QMessageBox::Ok);
    box->setInformativeText(message.advice);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace

int main(int argc, char **argv)
{
    desktop::settleUserFolders();
    const desktop::SessionEnvironment session = desktop::sessionEnvironment();
    desktop::choosePlatform(session);
    if (const auto problem = desktop::displayProblem(qgetenv("QT_QPA_PLATFORM"), session.display, session.waylandDisplay)) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop::noDisplayMessage(*problem, QString::fromLocal8Bit(argv[0]))));
        return 1;
    }
    const single_copy::PrivatePlace place = single_copy::privatePlace();
    single_copy::lendPlace(place);
    desktop::DisplayWatchdog watchdog(qgetenv("QT_QPA_PLATFORM"), session.display, session.waylandDisplay,
                                      QString::fromLocal8Bit(argv[0]));
    QApplication app(argc, argv);
    ui::setUpApplication(app);

    single_copy::RunningCopy runningCopy(place, desktop::sessionKey());
    switch (runningCopy.start()) {
    case single_copy::RunningCopy::Start::First:
        break;
    case single_copy::RunningCopy::Start::HandedOver:
        return 0;
    case single_copy::RunningCopy::Start::NoAnswer:
        watchdog.disarm();
        return tellNoAnswer(runningCopy.noAnswerMessage());
    }

    // The desktop asks the window system now what it will need later, so that
    // a Wayland compositor's answer is in long before the first break.
    desktop::current();

    ui::QtClock clock;
    ui::Windows windows(clock);
    guidance::defineWindows(windows);
    QObject::connect(&windows, &ui::Windows::unloaded, &app, [](const QString &name) {
        if (name == QLatin1StringView(cycle::Form1::kName))
            QCoreApplication::quit();
    });
    QObject::connect(&runningCopy, &single_copy::RunningCopy::superseded, &app, &QCoreApplication::quit);
    // A later start stands for the user asking for the welcome window again.
    QObject::connect(&runningCopy, &single_copy::RunningCopy::welcomeWindowAsked, &app,
                     [&windows] { desktop::current().bringForward(windows.show(ui::WindowRole::Welcome)); });

    // Loading the main window runs its Form_Load, which opens the welcome
    // window; the main window is then shown in front of it.
    windows.show<cycle::Form1>();
    if (const auto &unsure = runningCopy.whyUnsure())
        tellUnsure(*unsure);
    // The first turn of the event loop shows the windows.
    QTimer::singleShot(0, &app, [&watchdog] { watchdog.disarm(); });
    return app.exec();
}

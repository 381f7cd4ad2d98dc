// The windows placed at the centre of the screen come up there whole, frame
// and title bar included, to the pixel, under a real window manager
// (ARDENVUE_WINDOW_MANAGER: openbox, icewm, mutter or kwin): where the
// window is first seen, not after a jump. Each frames its windows
// differently, and icewm's task bar takes part of the screen. The program is
// the same binary; its clock is only sped up to the notice, from outside.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer.h"
#include "program_copy.h"
#include "program_time.h"
#include "window_watch.h"
#include "work_period.h"
#include "x_server.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

using namespace std::chrono_literals;
using harness::Rect;
using harness::WindowId;
using Manager = harness::XServer::WindowManager;

namespace {

constexpr char kCycleTitle[] = "Ardenvue";  // the main and notice windows alike
constexpr char kWelcomeTitle[] = "Form9";
constexpr char kSettingsTitle[] = "Form4";
constexpr char kConfirmationTitle[] = "Form5";

// Buttons' centres in pixels from their window's top-left corner: the
// welcome window's settings button, the settings window's Cancel.
constexpr int kSettingsButtonX = (6240 + 1212 / 2) / 12, kSettingsButtonY = (2880 + 1212 / 2) / 12;
constexpr int kCancelX = (3240 + 1332 / 2) / 12, kCancelY = (2040 + 492 / 2) / 12;

// Slow from shortly before the notice, so that it is seen as it comes up.
constexpr double kNoticeSpeed = 2;

QString describe(const Rect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width).arg(rect.height).arg(rect.x).arg(rect.y);
}

// Centred within a pixel either way: compared doubled, so that half pixels count.
bool centredIn(const Rect &frame, const Rect &area)
{
    return area.contains(frame) && std::abs(2 * frame.x + frame.width - (2 * area.x + area.width)) <= 2
        && std::abs(2 * frame.y + frame.height - (2 * area.y + area.height)) <= 2;
}

} // namespace

class CentredWindowsTest : public QObject {
    Q_OBJECT

    Manager manager_ = Manager::Openbox;
    QTemporaryDir folder_;
    QString program_;

    // The window's whole rectangle when the user first sees it: once the
    // window manager has shown it, framed. mutter and kwin place a window in
    // their own time: kwin first shows one at the screen's corner for some
    // milliseconds, whatever it asked; mutter 48, whose frames another
    // client draws, tells a frame only once it has framed the window, which
    // is then centred again. There, where it comes to rest.
    std::optional<Rect> firstSight(harness::WindowWatch &watch, WindowId window) const
    {
        if (!watch.waitUntil([&] { return watch.isViewableNow(window); }, 10s))
            return std::nullopt;
        Rect seen = watch.frameGeometry(window);
        if (manager_ != Manager::KWin && manager_ != Manager::Mutter)
            return seen;
        auto since = harness::Clock::now();
        watch.waitUntil(
            [&] {
                const Rect now = watch.frameGeometry(window);
                if (now != seen) {
                    seen = now;
                    since = harness::Clock::now();
                }
                return harness::Clock::now() - since > 500ms;
            },
            10s);
        return seen;
    }

    // Why the window, just mapped, is not seen centred; empty if it is.
    QString notCentred(harness::WindowWatch &watch, const std::optional<harness::WindowWatch::Event> &mapping,
                       const char *name) const
    {
        if (!mapping)
            return QStringLiteral("the %1 does not show").arg(name);
        const std::optional<Rect> seen = firstSight(watch, mapping->window);
        if (!seen)
            return QStringLiteral("the %1 never comes into view").arg(name);
        const Rect area = watch.workArea();
        if (!centredIn(*seen, area))
            return QStringLiteral("the %1, frame included, comes up centred in the work area %2; it stands at %3")
                .arg(name, describe(area), describe(*seen));
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray chosen = qgetenv("ARDENVUE_WINDOW_MANAGER");
        const auto found = harness::XServer::named(chosen.isEmpty() ? "openbox" : chosen.toStdString());
        QVERIFY2(found, "ARDENVUE_WINDOW_MANAGER is openbox, icewm, mutter or kwin");
        manager_ = *found;
        if (!harness::XServer::available(manager_) || !harness::onPath("xdotool"))
            QSKIP(qPrintable(QStringLiteral("needs Xvfb, %1 and xdotool (scripts/setup.sh test)")
                                 .arg(harness::XServer::name(manager_))));
        if (!harness::ProgramTime::available(ARDENVUE_FAKETIME))
            QSKIP("needs libfaketime (scripts/setup.sh test)");
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
    }

    // The welcome and main windows at start-up, the settings window and its
    // confirmation as the user opens them, and the notice, each at its first
    // showing: what the window manager knows of a frame comes only then.
    void centredWindowsComeUpCentred()
    {
        harness::XServer server(manager_);
        harness::WindowWatch watch(server.display());
        QTemporaryDir runtime;
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        std::vector<std::string> environment = time.environment();
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.path().toStdString());
        harness::ChildProcess running({
            .arguments = {program_.toStdString()},
            .display = server.display(),
            .workingDirectory = QDir::tempPath().toStdString(),
            .environment = environment,
            .quiet = false,  // what it says shows beside a failure
        });
        time.startedAt(running.startedAt());

        const auto welcome = watch.waitForEvent(kWelcomeTitle, true, 0, 30s);
        QString problem = notCentred(watch, welcome, "welcome window");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        problem = notCentred(watch, main, "main window");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        time.startedAt(main->at);  // the program's time counts from its first window
        QVERIFY2(watch.waitForEvent(kCycleTitle, false, 0, 30s), "the main window hides by itself");

        // The click goes to whatever lies on top at the pointer.
        watch.activate(welcome->window);
        QVERIFY(watch.waitUntil(
            [&] {
                const auto stack = watch.stacking();
                return watch.activeWindow() == welcome->window && !stack.empty() && stack.back() == welcome->window;
            },
            5s));
        QVERIFY(harness::click(server.display(), welcome->window, kSettingsButtonX, kSettingsButtonY));
        const auto settings = watch.waitForEvent(kSettingsTitle, true, 0, 10s);
        problem = notCentred(watch, settings, "settings window");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(watch.waitUntil(
            [&] {
                const auto stack = watch.stacking();
                return watch.activeWindow() == settings->window && !stack.empty() && stack.back() == settings->window;
            },
            5s));
        QVERIFY(harness::click(server.display(), settings->window, kCancelX, kCancelY));
        problem = notCentred(watch, watch.waitForEvent(kConfirmationTitle, true, 0, 10s), "confirmation window");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        const std::size_t from = watch.events().size();
        hurryThroughWorkPeriod(time, kNoticeSpeed, watch);
        QVERIFY2(running.isRunning(), "the program runs through the work period");
        problem = notCentred(watch,
                             watch.waitForEvent(kCycleTitle, true, from, time.realTimeUntil(kNoticeShows + kLateAtMost),
                                                {main->window}),
                             "notice");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(running.isRunning());
    }
};

QTEST_GUILESS_MAIN(CentredWindowsTest)
#include "centred_windows_test.moc"

// The break cycle's windows reach the user over the user's own work, an
// ordinary window or a full-screen one that has the focus, under a real window
// manager (ARDENVUE_WINDOW_MANAGER: openbox, mutter or kwin): each comes on top
// and stays there while it shows, and the keyboard stays with the user's
// window. The program is the same binary; its clock is only sped up through
// the work period, from outside, and slowed for the break so that it can be
// watched.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_copy.h"
#include "program_time.h"
#include "user_window.h"
#include "window_watch.h"
#include "work_period.h"
#include "x_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using harness::UserWindow;
using harness::WindowId;
using Manager = harness::XServer::WindowManager;

Q_DECLARE_METATYPE(UserWindow::Kind)

namespace {

constexpr char kCycleTitle[] = "Ardenvue";  // the main, notice and break windows alike

// Slow enough over the break that the window manager's stacking can be
// watched in each window's time on screen.
constexpr double kBreakSpeed = 2;

} // namespace

class CycleInFrontTest : public QObject {
    Q_OBJECT

    Manager manager_ = Manager::Openbox;
    QTemporaryDir folder_;
    QString program_;

    // How a cycle window fared while it showed.
    struct Showing {
        WindowId window = 0;
        bool cameOnTop = false;
        bool stayedOnTop = true;
        WindowId firstAbove = 0;  // the window that first came above it
        bool focusStayed = true;
    };

    // Waits for the next cycle window to map, other than those in `except`,
    // and watches it until it unmaps.
    static Showing watchNextShowing(harness::WindowWatch &watch, std::size_t from, const std::vector<WindowId> &except,
                                    WindowId user, std::chrono::milliseconds timeout)
    {
        Showing showing;
        const auto mapping = watch.waitForEvent(kCycleTitle, true, from, timeout, except);
        if (!mapping)
            return showing;
        showing.window = mapping->window;
        // A window manager may restack a moment after mapping; on a busy
        // machine, some seconds. Once on top, it must stay there.
        showing.cameOnTop = watch.waitUntil(
            [&] {
                const auto stack = watch.stacking();
                return !stack.empty() && stack.back() == showing.window;
            },
            5s);
        watch.waitUntil(
            [&] {
                if (!watch.isMapped(showing.window))
                    return true;
                const auto stack = watch.stacking();
                const WindowId active = watch.activeWindow();
                // What the window manager reports while it lets the window go,
                // before its unmapping is read here, is no part of its showing.
                if (!watch.isViewableNow(showing.window))
                    return false;
                if (showing.cameOnTop && showing.stayedOnTop && !stack.empty() && stack.back() != showing.window) {
                    showing.stayedOnTop = false;
                    showing.firstAbove = stack.back();
                }
                if (active != user)
                    showing.focusStayed = false;
                return false;
            },
            30s);
        return showing;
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

    void cycleWindowsComeOnTopAndLeaveTheFocus_data()
    {
        QTest::addColumn<UserWindow::Kind>("kind");
        QTest::newRow("a full-screen window has the focus") << UserWindow::Kind::FullScreen;
        QTest::newRow("an ordinary window has the focus") << UserWindow::Kind::Ordinary;
    }
    void cycleWindowsComeOnTopAndLeaveTheFocus()
    {
        QFETCH(UserWindow::Kind, kind);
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

        // The user minimizes the main window at start-up; its showing after
        // the break must bring it back all the same.
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, ("the main window shows at start-up; the program " + running.state()).c_str());
        // The program's time counts from its first window, not from the fork:
        // on a busy machine it may take seconds to come up.
        time.startedAt(main->at);
        watch.minimize(main->window);
        QVERIFY2(watch.waitForEvent(kCycleTitle, false, 0, 5s), "the main window minimizes");
        watch.waitUntil([] { return false; }, time.realTimeUntil(kMainHides + 0.5));

        // The user works; the program's clock hurries through the work period.
        UserWindow user(server.display(), kind);
        QVERIFY2(watch.waitUntil([&] { return watch.activeWindow() == user.id(); }, 5s), "the user's window has the focus");
        QVERIFY(harness::typeKeys(server.display(), {"a"}));
        QVERIFY(watch.waitUntil([&] { return user.keysReceived() == "a"; }, 5s));
        hurryThroughWorkPeriod(time, kBreakSpeed, watch);
        QVERIFY2(running.isRunning(), "the program runs through the work period");

        const std::size_t from = watch.events().size();
        const Showing notice =
            watchNextShowing(watch, from, {main->window}, user.id(), time.realTimeUntil(kNoticeShows + kLateAtMost));
        const Showing breakWindow =
            watchNextShowing(watch, from, {main->window, notice.window}, user.id(), 10s);
        const Showing mainAgain = watchNextShowing(watch, from, {notice.window, breakWindow.window}, user.id(),
                                                   time.realTimeUntil(kMainShowsAgain) + 10s);

        const auto describeWindow = [&](WindowId window) {
            if (window == user.id())
                return QStringLiteral("the user's window");
            if (window == notice.window || window == breakWindow.window || window == main->window)
                return QStringLiteral("another window of the program");
            return QStringLiteral("window 0x%1").arg(window, 0, 16);
        };
        for (const auto &[name, showing] : {std::pair{"notice", notice}, {"break window", breakWindow},
                                            {"main window", mainAgain}}) {
            QVERIFY2(showing.window, qPrintable(QStringLiteral("the %1 shows").arg(name)));
            QVERIFY2(showing.cameOnTop, qPrintable(QStringLiteral("the %1 comes on top").arg(name)));
            QVERIFY2(showing.stayedOnTop,
                     qPrintable(QStringLiteral("the %1 stays on top while it shows; %2 came above it")
                                    .arg(name, describeWindow(showing.firstAbove))));
            QVERIFY2(showing.focusStayed,
                     qPrintable(QStringLiteral("the user's window keeps the focus while the %1 shows").arg(name)));
        }
        QCOMPARE(mainAgain.window, main->window);

        QVERIFY2(watch.waitUntil([&] { return watch.activeWindow() == user.id(); }, 5s),
                 "the user's window has the focus after the break");
        QVERIFY(harness::typeKeys(server.display(), {"b"}));
        QVERIFY2(watch.waitUntil([&] { return user.keysReceived() == "a b"; }, 5s),
                 qPrintable(QStringLiteral("keys reach the user's window; it got \"%1\"")
                                .arg(QString::fromStdString(user.keysReceived()))));
        QVERIFY(running.isRunning());
    }
};

QTEST_GUILESS_MAIN(CycleInFrontTest)
#include "cycle_in_front_test.moc"

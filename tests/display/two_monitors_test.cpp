// The program's windows on one X screen split into two monitors, the left one
// primary, while the user works on the right one, under openbox: mutter and
// kwin lay out their monitors from the screen's outputs, of which Xvfb has
// one, and so maximize over both monitors as over one. The cycle windows come
// up where the user works and leave the focus there; the windows the user
// opens come up at the pointer; a monitor taken away gives its cycle window
// to the one that remains. The program is the same binary; only its clock is
// sped up from outside.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitors.h"
#include "pointer.h"
#include "program_copy.h"
#include "program_time.h"
#include "user_window.h"
#include "window_watch.h"
#include "work_period.h"
#include "x_server.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using harness::Rect;
using harness::UserWindow;
using harness::WindowId;
using Manager = harness::XServer::WindowManager;

// Both types travel through Qt Test's data tables, whose columns and QFETCH need registered
// metatypes. The macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(UserWindow::Kind)
Q_DECLARE_METATYPE(Rect)

namespace {

// The width is that of both monitors side by side, 1920 + 1920, so a change here has to go
// together with kLeft and kRight.
constexpr char kScreen[] = "3840x1080x24";
constexpr Rect kLeft{0, 0, 1920, 1080}, kRight{1920, 0, 1920, 1080};
// The last test takes the right monitor away by its name here, "MON2", so the two must stay the
// same.
const std::vector<harness::MonitorArea> kMonitors{{"MON1", kLeft}, {"MON2", kRight}};

// The user's ordinary window on the right monitor; a full-screen one fills it.
constexpr Rect kUsersPlace{2200, 200, 640, 480};

// Since one title fits all three windows, it cannot tell them apart. The tests do that by window
// id, passing the ids they want passed over to watchNextShowing().
constexpr char kCycleTitle[] = "Ardenvue";  // the main, notice and break windows alike
constexpr char kWelcomeTitle[] = "Form9";
constexpr char kSettingsTitle[] = "Form4";

// The welcome window's settings button, in pixels from its top-left corner.
constexpr int kSettingsButtonX = (6240 + 1212 / 2) / 12, kSettingsButtonY = (2880 + 1212 / 2) / 12;

// Slow over the break, to watch it.
constexpr double kBreakSpeed = 2;

// The part two rectangles share, or a default Rect if they share none. Edges that only touch count
// as none: for kLeft and kRight, left and right both come to 1920, and the strict comparison
// fails.
Rect intersection(const Rect &a, const Rect &b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// The whole window, frame included, centred within a pixel either way
// (compared doubled, so that half pixels count); openbox here reserves no
// part of a monitor, so its work area is all of it.
bool centredOn(const Rect &frame, const Rect &monitor)
{
    // Doubling keeps the sums whole: a frame 641 wide at x 2559 gives 5759 against 5760 for
    // kRight, a difference of 1, which is half a pixel. The limit of 2 is thus one real pixel. A
    // frame that sticks out of the monitor fails even if its centre is right.
    return monitor.contains(frame) && std::abs(2 * frame.x + frame.width - (2 * monitor.x + monitor.width)) <= 2
        && std::abs(2 * frame.y + frame.height - (2 * monitor.y + monitor.height)) <= 2;
}

// Size first, then position, as in X geometry strings: kUsersPlace reads 640x480+2200+200.
QString describe(const Rect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width).arg(rect.height).arg(rect.x).arg(rect.y);
}

} // namespace

// Each test sets up its own X server, watch, runtime directory and program clock, and then starts
// the program. The locals are declared in that order so that the program's process object, made
// later, is destroyed before the server it draws on. The cycle tests then give the user's window
// the focus, hurry the clock to just before the notice, and record the notice, the break window
// and the main window in turn as Showings, which are judged only once all three have gone by.
class TwoMonitorsTest : public QObject {
    Q_OBJECT

    static constexpr Manager kManager = Manager::Openbox;
    QTemporaryDir folder_;
    QString program_;

    // What the user saw of a cycle window while it showed.
    struct Showing {
        // Stays 0 if no window mapped in time, which is how the tests tell that a showing never
        // came.
        WindowId window = 0;
        Rect frame;  // where it stood last
        bool maximized = false;
        bool focusStayed = true;
        // Means something only when focusStayed is false; a 0 then says that activeWindow() itself
        // returned 0.
        WindowId focusedInstead = 0;  // the first window to have the focus instead of the user's
    };

    // Ids are written in hexadecimal: the 0 in each call is the field width, the 16 the base.
    static QString focusTaken(const char *name, const Showing &showing, WindowId user)
    {
        return QStringLiteral("the user's window 0x%1 keeps the focus while the %2 0x%3 shows; 0x%4 had it")
            .arg(user, 0, 16)
            .arg(QLatin1StringView(name))
            .arg(showing.window, 0, 16)
            .arg(showing.focusedInstead, 0, 16);
    }

    // The program on the server, its clock run by `time`.
    static std::unique_ptr<harness::ChildProcess> start(const QString &program, const harness::XServer &server,
                                                        harness::ProgramTime &time, const QTemporaryDir &runtime)
    {
        // The clock's variables come first, then a runtime directory of the test's own, so that no
        // run shares that directory with another or with the user's session.
        std::vector<std::string> environment = time.environment();
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.path().toStdString());
        auto running = std::make_unique<harness::ChildProcess>(harness::ChildProcess::Options{
            .arguments = {program.toStdString()},
            .display = server.display(),
            .workingDirectory = QDir::tempPath().toStdString(),
            .environment = environment,
            .quiet = false,  // what it says shows beside a failure
        });
        // A first reckoning, from the start of the process. The tests set it again from the moment
        // the main window mapped, which is what the cycle's times are counted from.
        time.startedAt(running->startedAt());
        return running;
    }

    // Waits for the next cycle window other than those in `except` to map and
    // watches it until it unmaps; `meanwhile` runs once, a second after it mapped.
    static Showing watchNextShowing(harness::WindowWatch &watch, std::size_t from, const std::vector<WindowId> &except,
                                    WindowId user, std::chrono::milliseconds timeout,
                                    const std::function<void()> &meanwhile = {})
    {
        Showing showing;
        // The search begins at event number `from`, not at the present, so a window that mapped
        // before this call is still found. Callers pass the same `from` each time and list the
        // windows already seen in `except`, or the earlier mapping would match again.
        const auto mapping = watch.waitForEvent(kCycleTitle, true, from, timeout, except);
        if (!mapping)
            return showing;
        showing.window = mapping->window;
        const harness::Clock::time_point mapped = harness::Clock::now();
        // Without a `meanwhile` the interruption counts as done, since calling an empty
        // std::function would throw.
        bool interrupted = !meanwhile;
        // The condition turns true only when the window unmaps; until then each poll updates the
        // record. The result is not looked at, so a window still mapped after 30 seconds just ends
        // the watching, with what was seen so far.
        watch.waitUntil(
            [&] {
                if (!watch.isMapped(showing.window))
                    return true;
                const Rect frame = watch.frameGeometry(showing.window);
                const bool maximized = watch.isMaximized(showing.window);
                // Asked after the frame and the state were read, not before: if the window went
                // away during the reading, those values may describe a window already let go, and
                // they are dropped. What remains is the last reading taken while the window was
                // still viewable.
                if (watch.isViewableNow(showing.window)) {
                    showing.frame = frame;
                    showing.maximized = maximized;
                }
                // Only the first loss is kept, and the focus coming back does not clear it, so a
                // theft that lasted for a single poll still fails the test.
                if (const WindowId active = watch.activeWindow(); active != user && showing.focusStayed) {
                    showing.focusStayed = false;
                    showing.focusedInstead = active;
                }
                // By then the window has had a second to settle where it first came up. The
                // polling goes on after the call, so the frame kept in the end is the one the
                // window moved to.
                if (!interrupted && harness::Clock::now() - mapped > 1s) {
                    interrupted = true;
                    meanwhile();
                }
                return false;
            },
            30s);
        return showing;
    }

    // The part of the monitor that windows may cover.
    static Rect workAreaOf(harness::WindowWatch &watch, const Rect &monitor)
    {
        // Cutting to the monitor is needed because a work area may span both: one of 3840x1080
        // gives 1920x1080+1920+0 for kRight.
        return intersection(watch.workArea(), monitor);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here, before any test has run, skips all the tests of the class.
        if (!harness::XServer::available(kManager) || !harness::onPath("xdotool"))
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup.sh test)");
        if (!harness::ProgramTime::available(ARDENVUE_FAKETIME))
            QSKIP("needs libfaketime (scripts/setup.sh test)");
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
    }

    void windowsTheUserOpensComeUpAtThePointer()
    {
        harness::XServer server(kManager, kScreen, kMonitors);
        harness::WindowWatch watch(server.display());
        // The pointer has to be in place before the program starts, as its first windows come up
        // at once.
        QVERIFY(harness::movePointer(server.display(), kRight.centreX(), kRight.centreY()));
        QTemporaryDir runtime;
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        const auto running = start(program_, server, time, runtime);

        const auto welcome = watch.waitForEvent(kWelcomeTitle, true, 0, 30s);
        QVERIFY2(welcome, ("the welcome window shows at start-up; the program " + running->state()).c_str());
        // Searches from event 0 again, so it does not matter which of the two windows mapped
        // first.
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, ("the main window shows at start-up; the program " + running->state()).c_str());
        time.startedAt(main->at);  // the program's time counts from its first window
        Rect frame;
        QVERIFY2(watch.waitUntil([&] { return centredOn(frame = watch.frameGeometry(welcome->window), kRight); }, 5s),
                 qPrintable("the welcome window is centred on the pointer's monitor; it stands at " + describe(frame)));
        QVERIFY2(watch.waitUntil([&] { return centredOn(frame = watch.frameGeometry(main->window), kRight); }, 5s),
                 qPrintable("with no window focused, the main window comes up at the pointer; it stands at "
                            + describe(frame)));

        QVERIFY2(watch.waitForEvent(kCycleTitle, false, 0, 30s), "the main window hides by itself");
        watch.activate(welcome->window);
        // The click goes to a point on the screen and would hit whatever window covers the button,
        // so the welcome window must first be topmost, which is last in the stacking list.
        QVERIFY(watch.waitUntil(
            [&] {
                const auto stack = watch.stacking();
                return !stack.empty() && stack.back() == welcome->window;
            },
            5s));
        // The click leaves the pointer on the button, 570 pixels right and 290 down in a window
        // centred on the right monitor, so the settings window is expected there too.
        QVERIFY(harness::click(server.display(), welcome->window, kSettingsButtonX, kSettingsButtonY));
        const auto settings = watch.waitForEvent(kSettingsTitle, true, 0, 10s);
        QVERIFY2(settings, "the settings button opens the settings window");
        QVERIFY2(watch.waitUntil([&] { return centredOn(frame = watch.frameGeometry(settings->window), kRight); }, 5s),
                 qPrintable("the settings window is centred on the pointer's monitor; it stands at "
                            + describe(frame)));
        QVERIFY(running->isRunning());
    }

    void cycleWindowsComeWhereTheUserWorks_data()
    {
        QTest::addColumn<UserWindow::Kind>("kind");
        QTest::addColumn<Rect>("pointerOn");
        QTest::newRow("an ordinary window and the pointer on the right monitor")
            << UserWindow::Kind::Ordinary << kRight;
        QTest::newRow("a full-screen window and the pointer on the right monitor")
            << UserWindow::Kind::FullScreen << kRight;
        // The row that tells the two rules apart: the cycle windows must follow the focused window
        // and not the pointer. In the rows above, both point to the same monitor.
        QTest::newRow("an ordinary window on the right monitor, the pointer on the left")
            << UserWindow::Kind::Ordinary << kLeft;
    }
    void cycleWindowsComeWhereTheUserWorks()
    {
        QFETCH(UserWindow::Kind, kind);
        QFETCH(Rect, pointerOn);
        harness::XServer server(kManager, kScreen, kMonitors);
        harness::WindowWatch watch(server.display());
        // At start-up the pointer rests on the primary monitor, so the main
        // window must move to come up where the user later works.
        QVERIFY(harness::movePointer(server.display(), kLeft.centreX(), kLeft.centreY()));
        QTemporaryDir runtime;
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        const auto running = start(program_, server, time, runtime);
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, ("the main window shows at start-up; the program " + running->state()).c_str());
        time.startedAt(main->at);  // the program's time counts from its first window
        Rect frame;
        QVERIFY2(watch.waitUntil([&] { return kLeft.contains(frame = watch.frameGeometry(main->window)); }, 5s),
                 qPrintable("at start-up the main window stands on the left monitor, at " + describe(frame)));

        UserWindow user(server.display(), kind, kUsersPlace);
        QVERIFY(harness::movePointer(server.display(), pointerOn.centreX(), pointerOn.centreY()));
        QVERIFY2(watch.waitUntil([&] { return watch.activeWindow() == user.id(); }, 5s),
                 "the user's window has the focus");
        QVERIFY2(kRight.contains(frame = watch.frameGeometry(user.id())),
                 qPrintable("the user's window stands on the right monitor, at " + describe(frame)));
        // Returns with the clock at kBreakSpeed, kSlowDownBefore program seconds before the notice
        // is due: 8 seconds at speed 2 leave about 4 real ones to get the watching started.
        hurryThroughWorkPeriod(time, kBreakSpeed, watch);
        QVERIFY2(running->isRunning(), "the program runs through the work period");

        // Taken after the hurrying, so that the main window's mapping at start-up lies before it
        // and cannot pass for its return after the break.
        const std::size_t from = watch.events().size();
        const Showing notice =
            watchNextShowing(watch, from, {main->window}, user.id(), time.realTimeUntil(kNoticeShows + kLateAtMost));
        const Showing breakWindow = watchNextShowing(watch, from, {main->window, notice.window}, user.id(), 10s);
        // The main window is not excepted this time, as it is the one expected; the comparison of
        // ids below proves that it is the same window shown again and not a new one.
        const Showing mainAgain = watchNextShowing(watch, from, {notice.window, breakWindow.window}, user.id(),
                                                   time.realTimeUntil(kMainShowsAgain) + 10s);

        // The first pair is spelled out to give the list its element type, which the braces after
        // it take on.
        for (const auto &[name, showing] : {std::pair{"notice", notice}, {"break window", breakWindow},
                                            {"main window", mainAgain}}) {
            QVERIFY2(showing.window, qPrintable(QStringLiteral("the %1 shows").arg(name)));
            QVERIFY2(showing.focusStayed, qPrintable(focusTaken(name, showing, user.id())));
        }
        QCOMPARE(mainAgain.window, main->window);
        QVERIFY2(centredOn(notice.frame, kRight),
                 qPrintable("the notice is centred on the right monitor; it stood at " + describe(notice.frame)));
        QVERIFY2(centredOn(mainAgain.frame, kRight),
                 qPrintable("the main window is centred on the right monitor; it stood at "
                            + describe(mainAgain.frame)));
        const Rect workArea = workAreaOf(watch, kRight);
        QVERIFY2(breakWindow.maximized && breakWindow.frame == workArea,
                 qPrintable(QStringLiteral("the break window is maximized to %1; it stood at %2, %3")
                                .arg(describe(workArea), describe(breakWindow.frame),
                                     breakWindow.maximized ? "maximized" : "not maximized")));
        QVERIFY2(watch.waitUntil([&] { return watch.activeWindow() == user.id(); }, 5s),
                 "the user's window has the focus after the break");
        QVERIFY(running->isRunning());
    }

    void aMonitorTakenAwayGivesItsCycleWindowToTheOther_data()
    {
        QTest::addColumn<bool>("whileTheBreakShows");
        QTest::newRow("taken away while the notice shows") << false;
        QTest::newRow("taken away while the break window shows") << true;
    }
    void aMonitorTakenAwayGivesItsCycleWindowToTheOther()
    {
        QFETCH(bool, whileTheBreakShows);
        harness::XServer server(kManager, kScreen, kMonitors);
        harness::WindowWatch watch(server.display());
        QVERIFY(harness::movePointer(server.display(), kRight.centreX(), kRight.centreY()));
        QTemporaryDir runtime;
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        const auto running = start(program_, server, time, runtime);
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, ("the main window shows at start-up; the program " + running->state()).c_str());
        time.startedAt(main->at);  // the program's time counts from its first window
        UserWindow user(server.display(), UserWindow::Kind::Ordinary, kUsersPlace);
        QVERIFY2(watch.waitUntil([&] { return watch.activeWindow() == user.id(); }, 5s),
                 "the user's window has the focus");
        hurryThroughWorkPeriod(time, kBreakSpeed, watch);
        QVERIFY2(running->isRunning(), "the program runs through the work period");

        // Stays false both if the removal fails and if the watched window went before its second
        // was up, so the check below also proves that the callback ran.
        bool removed = false;
        const std::function<void()> takeAway = [&] { removed = harness::removeMonitor(server.display(), "MON2"); };
        const std::function<void()> nothing;
        const std::size_t from = watch.events().size();
        const Showing notice = watchNextShowing(watch, from, {main->window}, user.id(),
                                                time.realTimeUntil(kNoticeShows + kLateAtMost),
                                                whileTheBreakShows ? nothing : takeAway);
        const Showing breakWindow = watchNextShowing(watch, from, {main->window, notice.window}, user.id(), 10s,
                                                     whileTheBreakShows ? takeAway : nothing);
        const Showing mainAgain = watchNextShowing(watch, from, {notice.window, breakWindow.window}, user.id(),
                                                   time.realTimeUntil(kMainShowsAgain) + 10s);
        QVERIFY2(notice.window && breakWindow.window && mainAgain.window, "the cycle windows show");
        QVERIFY2(removed, "the right monitor is taken away");

        // If the break window was the one interrupted, the notice had already gone and was last
        // seen on the right. Otherwise the monitor went while the notice showed, and its last
        // frame must be on the left. The break and main windows end on the left in both rows.
        const Rect noticeMonitor = whileTheBreakShows ? kRight : kLeft;
        QVERIFY2(centredOn(notice.frame, noticeMonitor),
                 qPrintable(QStringLiteral("the notice comes to rest centred on the %1 monitor; it stood at %2")
                                .arg(whileTheBreakShows ? "right" : "left", describe(notice.frame))));
        const Rect workArea = workAreaOf(watch, kLeft);
        QVERIFY2(breakWindow.maximized && breakWindow.frame == workArea,
                 qPrintable(QStringLiteral("the break window comes to rest maximized to %1; it stood at %2, %3")
                                .arg(describe(workArea), describe(breakWindow.frame),
                                     breakWindow.maximized ? "maximized" : "not maximized")));
        QCOMPARE(mainAgain.window, main->window);
        QVERIFY2(centredOn(mainAgain.frame, kLeft),
                 qPrintable("the main window comes to the remaining monitor; it stood at "
                            + describe(mainAgain.frame)));
        for (const auto &[name, showing] : {std::pair{"notice", notice}, {"break window", breakWindow},
                                            {"main window", mainAgain}}) {
            QVERIFY2(showing.focusStayed, qPrintable(focusTaken(name, showing, user.id())));
        }
        QVERIFY(running->isRunning());
    }
};

// The test needs no display of its own for Qt: the X servers are started by the tests, and the
// windows belong to other clients.
QTEST_GUILESS_MAIN(TwoMonitorsTest)
#include "two_monitors_test.moc"

// The real program on a real X server (Xvfb) with a window manager (openbox),
// watched and driven from outside as a user would: nothing in it is changed.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer.h"
#include "program_copy.h"
#include "user_window.h"
#include "window_watch.h"
#include "x_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace std::chrono_literals;
using harness::WindowId;

namespace {

// Starts copies of the real program on one X server shared by the whole run and judges them by
// their windows: which map, unmap, stack, maximize or take focus, and in what order. Each test
// gets a fresh event log in watch_, starts the program through start() or launch(), then waits on
// that log with a timeout. Windows are recognised by title, and the main window, the notice and
// the break window share one, so tests tell them apart by window id and by position in the log. An
// event index taken before an action limits a later search to what followed it.
constexpr char kMainTitle[] = "Ardenvue";
constexpr char kWelcomeTitle[] = "Form9";

// Design rectangles are in twips, 12 to the pixel; a user clicks their middle.
struct TwipRect {
    int left, top, width, height;
    // Halves the width first, then converts to whole pixels, rounding down: for the help button
    // (7560 + 606) / 12 gives 680, and its centreY is (120 + 546) / 12 = 55.
    int centreX() const { return (left + width / 2) / 12; }
    int centreY() const { return (top + height / 2) / 12; }
};

// The welcome window's buttons.
constexpr TwipRect kHelpButton{7560, 120, 1212, 1092};
constexpr TwipRect kRefreshButton{6360, 120, 1212, 1092};
constexpr TwipRect kSettingsButton{6240, 2880, 1212, 1212};
constexpr TwipRect kMethodsButton{7440, 2880, 1212, 1212};
constexpr TwipRect kCloseBox{120, 120, 852, 852};

} // namespace

// Lets a TwipRect travel through a test data table and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TwipRect)

class DisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<harness::XServer> server_;
    // Holds the copied program that program_ points to, and is deleted with the test object.
    // Members are destroyed in reverse order, so the process and the watch go before the folders
    // and the server.
    QTemporaryDir folder_;
    QTemporaryDir runtime_;  // the user session's runtime folder, where a running copy is found
    QString program_;
    std::unique_ptr<harness::WindowWatch> watch_;
    std::unique_ptr<harness::ChildProcess> running_;

    // Gives the process to the caller, so a test can run several copies side by side; start() is
    // the form that keeps it in running_.
    std::unique_ptr<harness::ChildProcess> launch(std::vector<std::string> environment = {})
    {
        // The copies share one runtime folder, which is what lets a later start find the running
        // one. A folder per launch would make them strangers to each other.
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_.path().toStdString());
        return std::make_unique<harness::ChildProcess>(harness::ChildProcess::Options{
            .arguments = {program_.toStdString()},
            .display = server_->display(),
            .workingDirectory = QDir::tempPath().toStdString(),
            .environment = std::move(environment),
        });
    }

    // The new process is launched before the assignment drops the previous one, so a test that
    // needs the old copy gone first must end it itself.
    void start(std::vector<std::string> environment = {}) { running_ = launch(std::move(environment)); }

    // Waits for a program to end by itself; its exit status, or -1 if it still runs.
    static int exitStatusWithin(harness::ChildProcess &program, std::chrono::milliseconds timeout)
    {
        const auto deadline = harness::Clock::now() + timeout;
        while (program.isRunning() && harness::Clock::now() < deadline)
            QTest::qSleep(20);
        // Asks again after the loop, so a program that ended during the last sleep still yields
        // its status. waitForExit() is reached only once the program has ended.
        return program.isRunning() ? -1 : program.waitForExit();
    }

    // The first event from index `from` on that maps a window of this title other than `except`.
    std::optional<harness::WindowWatch::Event> nextMapped(const char *title, std::size_t from, WindowId except,
                                                          std::chrono::milliseconds timeout)
    {
        // Holds a copy of the event, so the result does not depend on the log, which keeps
        // growing. It stays empty if the timeout passes without a match.
        std::optional<harness::WindowWatch::Event> found;
        watch_->waitUntil(
            [&] {
                const auto &events = watch_->events();
                // Each round scans again from the same index, and `!found` stops at the earliest
                // match.
                for (std::size_t i = from; i < events.size() && !found; ++i) {
                    if (events[i].mapped && events[i].title == title && events[i].window != except)
                        found = events[i];
                }
                return found.has_value();
            },
            timeout);
        return found;
    }

    // The welcome window once the main window has hidden and uncovered it.
    WindowId welcomeWindowUncovered()
    {
        // Returns 0 if the main window does not both show and hide in time, or if there is not
        // exactly one welcome window; callers check for 0 before using the id.
        const auto main = watch_->waitForEvent(kMainTitle, true, 0, 30s);
        if (!main || !watch_->waitForEvent(kMainTitle, false, 0, 30s))
            return 0;
        const std::vector<WindowId> welcome = watch_->mapped(kWelcomeTitle);
        return welcome.size() == 1 ? welcome.front() : 0;
    }

    bool onTop(WindowId window)
    {
        // The stacking list runs from bottom to top, so the last entry is the front window. The
        // empty check must come first, as back() on an empty list is undefined.
        return watch_->waitUntil([&] { const auto s = watch_->stacking(); return !s.empty() && s.back() == window; },
                                 5s);
    }

    // Brings the welcome window to the front, then clicks it.
    bool clickWelcome(WindowId welcome, const TwipRect &button)
    {
        // Raising is only a request to the window manager, so onTop() waits for it to take effect.
        // If the window does not reach the front, no click is sent and the result is false.
        watch_->activate(welcome);
        return onTop(welcome) && harness::click(server_->display(), welcome, button.centreX(), button.centreY());
    }

private Q_SLOTS:
    void initTestCase()
    {
        using Manager = harness::XServer::WindowManager;
        // A skip here skips the whole test class, so the tests may rely on server_ and program_
        // being set.
        if (!harness::XServer::available(Manager::Openbox) || !harness::onPath("xdotool"))
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup.sh test)");
        server_ = std::make_unique<harness::XServer>(Manager::Openbox);
        QVERIFY(runtime_.isValid());
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
    }

    void init()
    {
        // The watch is made before the test body starts the program, so the first windows are not
        // missed, and index 0 refers to this test's log rather than an earlier one's.
        watch_ = std::make_unique<harness::WindowWatch>(server_->display());
    }

    void cleanup()
    {
        // Qt calls this after a failed check too, although the check returns from the test early,
        // so one test's process and log are not carried into the next.
        running_.reset();
        watch_.reset();
    }

    void startUpShowsTheWelcomeWindowThenTheMainWindowInFront()
    {
        start();
        QVERIFY(watch_->waitForEvent(kMainTitle, true, 0, 30s));
        const auto &events = watch_->events();
        // The iterators point into the live log, so the window ids are copied out below before the
        // next wait can add events.
        const auto firstOf = [&](const char *title) {
            return std::find_if(events.begin(), events.end(), [&](auto &e) { return e.title == title; });
        };
        // If no welcome event exists, firstOf() gives end(), which is not before the main window's
        // event, so this fails before the iterator is dereferenced.
        QVERIFY2(firstOf(kWelcomeTitle) < firstOf(kMainTitle), "the welcome window maps first");
        const WindowId welcome = firstOf(kWelcomeTitle)->window;
        const WindowId main = firstOf(kMainTitle)->window;
        QVERIFY2(watch_->waitUntil(
                     [&] {
                         // One snapshot serves both searches, so the two iterators can be
                         // compared; the later position is the higher window.
                         const auto s = watch_->stacking();
                         const auto w = std::find(s.begin(), s.end(), welcome), m = std::find(s.begin(), s.end(), main);
                         return w != s.end() && m != s.end() && m > w;
                     },
                     5s),
                 "the main window stands in front of the welcome window");
    }

    void mainWindowHidesAndTheWelcomeWindowStays()
    {
        start();
        const auto shown = watch_->waitForEvent(kMainTitle, true, 0, 30s);
        QVERIFY(shown);
        const auto hidden = watch_->waitForEvent(kMainTitle, false, 0, 30s);
        QVERIFY2(hidden, "the main window hides by itself");
        // Loose bounds: they catch a main window that never shows or hides at
        // once, not its timing, which the benchmarks measure.
        const double seconds = harness::millisecondsBetween(shown->at, hidden->at) / 1000;
        QVERIFY2(seconds > 1 && seconds < 10, qPrintable(QStringLiteral("hid after %1 s").arg(seconds)));
        QCOMPARE(watch_->mapped(kWelcomeTitle).size(), std::size_t(1));
        QVERIFY(running_->isRunning());
    }

    void welcomeButtonOpensItsWindow_data()
    {
        // Column names and types must match the QFETCH lines of the test.
        QTest::addColumn<TwipRect>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("help button opens the help window maximized") << kHelpButton << "Form7" << true;
        QTest::newRow("refresh button opens the refresh-rate guide maximized") << kRefreshButton << "Form8" << true;
        QTest::newRow("methods button opens the methods window maximized") << kMethodsButton << "Form6" << true;
        QTest::newRow("settings button opens the settings window at its size") << kSettingsButton << "Form4" << false;
    }
    void welcomeButtonOpensItsWindow()
    {
        QFETCH(TwipRect, button);
        QFETCH(QString, title);
        QFETCH(bool, maximized);
        start();
        // The main window starts in front of the welcome window, so the clicks wait until it has
        // hidden.
        const WindowId welcome = welcomeWindowUncovered();
        QVERIFY(welcome);

        QVERIFY(clickWelcome(welcome, button));
        const auto opened = watch_->waitForEvent(title.toStdString(), true, 0, 10s);
        QVERIFY2(opened, running_->isRunning() ? "the button opens its window" : "the program ended on the click");
        QVERIFY2(onTop(opened->window), "the opened window is in front");
        // Polls for the expected state, since the maximized state may settle after the window has
        // mapped.
        QVERIFY(watch_->waitUntil([&] { return watch_->isMaximized(opened->window) == maximized; }, 5s));

        // Again, with the window open: the same window comes to the front.
        QVERIFY(clickWelcome(welcome, button));
        // clickWelcome() has just confirmed the welcome window in front, so this passes only if
        // the click raised the other window again.
        QVERIFY2(onTop(opened->window), "the open window comes to the front again");
        // Comparing the whole list rules out a second window with the same title as well as a
        // replacement.
        QCOMPARE(watch_->mapped(title.toStdString()), std::vector<WindowId>{opened->window});
        QVERIFY(watch_->isMapped(welcome));
    }

    void closingTheWelcomeWindowLeavesTheProgramRunning_data()
    {
        QTest::addColumn<bool>("throughFrame");
        QTest::newRow("close box") << false;
        QTest::newRow("window frame's close") << true;
    }
    void closingTheWelcomeWindowLeavesTheProgramRunning()
    {
        QFETCH(bool, throughFrame);
        start();
        const WindowId welcome = welcomeWindowUncovered();
        QVERIFY(welcome);
        if (throughFrame)
            watch_->closeThroughFrame(welcome);
        else
            QVERIFY(clickWelcome(welcome, kCloseBox));
        // This wait separates the close from the check that follows; otherwise the second of
        // watching could pass before the window had gone.
        QVERIFY2(watch_->waitUntil([&] { return !watch_->isMapped(welcome); }, 10s), "the welcome window closes");
        // Ending would come at once with the window; a second is plenty to see it.
        QVERIFY2(!watch_->waitUntil([&] { return !running_->isRunning(); }, 1s), "the program keeps running");
        QVERIFY(watch_->mapped(kWelcomeTitle).empty());
    }

    // A later start finds the running copy, which shows its welcome window
    // to the front however the user left it; the later start ends at once.
    void laterStartBringsTheWelcomeWindowBack_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("welcome window behind the user's work") << "behind";
        QTest::newRow("welcome window minimized") << "minimized";
        QTest::newRow("welcome window closed") << "closed";
    }
    void laterStartBringsTheWelcomeWindowBack()
    {
        QFETCH(QString, left);
        start();
        const WindowId welcome = welcomeWindowUncovered();
        QVERIFY(welcome);
        harness::UserWindow work(server_->display(), harness::UserWindow::Kind::Ordinary);
        // Once the user's window is active the "behind" case is ready, which is why that row needs
        // no further step below.
        QVERIFY(watch_->waitUntil([&] { return watch_->activeWindow() == work.id(); }, 5s));
        if (left == "minimized")
            watch_->minimize(welcome);
        if (left == "closed")
            watch_->closeThroughFrame(welcome);
        if (left != "behind")
            QVERIFY(watch_->waitUntil([&] { return !watch_->isMapped(welcome); }, 5s));

        // Taken after the welcome window has unmapped, so its original mapping lies before this
        // index and cannot pass for its return.
        const std::size_t before = watch_->events().size();
        const auto later = launch();
        QCOMPARE(exitStatusWithin(*later, 10s), 0);
        // A window left behind others stays mapped and may produce no new map event, so that row
        // accepts the original one from index 0. The other rows need a mapping after the later
        // start.
        const auto shown = watch_->waitForEvent(kWelcomeTitle, true, left == "behind" ? 0 : before, 10s);
        QVERIFY2(shown, "the welcome window shows");
        // A closed window may come back under a new id; a minimized or covered one must keep its
        // own.
        QVERIFY2(left == "closed" || shown->window == welcome, "the welcome window the user left is the one shown");
        QVERIFY2(onTop(shown->window), "the welcome window comes to the front");
        // Being in front does not imply having the focus, so it is checked separately.
        QVERIFY2(watch_->waitUntil([&] { return watch_->activeWindow() == shown->window; }, 5s),
                 "the welcome window has the focus");
        QCOMPARE(watch_->mapped(kWelcomeTitle).size(), std::size_t(1));
        // Looks at map and unmap events alike, from either copy. The running copy's main window
        // has already hidden by this point, so its own events lie before the index.
        for (std::size_t i = before; i < watch_->events().size(); ++i)
            QVERIFY2(watch_->events()[i].title != kMainTitle, "the later start shows no main window of its own");
        QVERIFY(running_->isRunning());
    }

    void twoStartsAtOnceLeaveOneRunningCopy()
    {
        // Kept in locals because running_ holds one process, and it is not known beforehand which
        // of the two will stay.
        const auto first = launch();
        const auto second = launch();
        const auto welcome = watch_->waitForEvent(kWelcomeTitle, true, 0, 30s);
        QVERIFY(welcome);
        harness::ChildProcess *ended = nullptr;
        watch_->waitUntil(
            [&] {
                // If both have ended this picks the first, and the isRunning() check on the other
                // one then fails the test.
                ended = !first->isRunning() ? first.get() : !second->isRunning() ? second.get() : nullptr;
                return ended != nullptr;
            },
            10s);
        QVERIFY2(ended, "one of the two starts ends by itself");
        QCOMPARE(ended->waitForExit(), 0);
        harness::ChildProcess &runs = ended == first.get() ? *second : *first;
        QVERIFY(watch_->waitForEvent(kMainTitle, false, 0, 30s));  // the cycle has begun
        QVERIFY2(runs.isRunning(), "one copy runs");
        QCOMPARE(watch_->mapped(kWelcomeTitle).size(), std::size_t(1));
        // Counts mappings in the log rather than windows now on screen, so a main window shown
        // briefly by the copy that ended would be counted too.
        const auto mains = std::count_if(watch_->events().begin(), watch_->events().end(),
                                         [](const auto &e) { return e.mapped && e.title == kMainTitle; });
        QCOMPARE(mains, 1);
    }

    // A copy that was killed leaves its lock and socket behind; they stop nothing.
    void startAfterTheRunningCopyWasKilled()
    {
        start();
        QVERIFY(watch_->waitForEvent(kWelcomeTitle, true, 0, 30s));
        // SIGKILL cannot be caught, so the program gets no chance to tidy up after itself.
        kill(running_->pid(), SIGKILL);
        running_->waitForExit();
        // Waits for the X server to drop the dead copy's window before the index is taken, so that
        // what follows belongs to the new copy.
        QVERIFY(watch_->waitUntil([&] { return watch_->mapped(kWelcomeTitle).empty(); }, 10s));

        const std::size_t before = watch_->events().size();
        start();
        QVERIFY2(watch_->waitForEvent(kMainTitle, true, before, 30s), "the new copy starts its own cycle");
        // Searches from the same index as the line above, so it does not matter which of the two
        // windows mapped first.
        QVERIFY(watch_->waitForEvent(kWelcomeTitle, true, before, 10s));
        QVERIFY(running_->isRunning());
    }

    // The notice and the break window closed by the user through their frames
    // while they are up: the cycle loads them afresh when it next needs them
    // and runs on. A whole cycle lasts 20.5 minutes, so the program's clock is
    // sped up twentyfold from outside with libfaketime; the program is the
    // same binary.
    void cycleGoesOnWhenItsWindowsAreClosedThroughTheFrame()
    {
        if (!QFile::exists(QStringLiteral(ARDENVUE_FAKETIME)))
            QSKIP("needs libfaketime (scripts/setup.sh test)");
        // The macro is a string literal joined to its neighbour at compile time. "+0 x20" means no
        // offset and twenty times the speed, so a 20.5 minute cycle takes 61.5 s. The timeouts
        // below count real seconds, because only the program is preloaded.
        start({"LD_PRELOAD=" ARDENVUE_FAKETIME, "FAKETIME=+0 x20"});
        const auto main = watch_->waitForEvent(kMainTitle, true, 0, 30s);
        QVERIFY(main);

        // The notice carries the main window's title, so the main window's id is excluded to avoid
        // finding its first mapping.
        const auto notice = nextMapped(kMainTitle, 0, main->window, 150s);
        QVERIFY2(notice, "the notice shows after the work period");
        // Taken before the notice is closed, so the break window is found even if it maps at once,
        // while the notice's own mapping stays out of the search.
        const std::size_t noticeShown = watch_->events().size();
        watch_->closeThroughFrame(notice->window);
        QVERIFY2(watch_->waitUntil([&] { return !watch_->isMapped(notice->window); }, 5s), "the notice closes");

        const auto breakWindow = nextMapped(kMainTitle, noticeShown, main->window, 30s);
        QVERIFY2(breakWindow, "the break window shows after the closed notice");
        const std::size_t breakShown = watch_->events().size();
        watch_->closeThroughFrame(breakWindow->window);
        QVERIFY2(watch_->waitUntil([&] { return !watch_->isMapped(breakWindow->window); }, 5s),
                 "the break window closes");

        // No window is excluded here, so the next check compares ids to make sure it is the
        // original main window that returned.
        const auto mainAgain = watch_->waitForEvent(kMainTitle, true, breakShown, 30s);
        QVERIFY2(mainAgain && mainAgain->window == main->window, "the main window shows at the end of the break");
        QVERIFY2(watch_->waitForEvent(kMainTitle, false, breakShown, 30s), "and hides again: the next cycle begins");
        QVERIFY(running_->isRunning());
    }
};

// Runs without a GUI application object, so the test process needs no display of its own and
// reaches the X server through the harness.
QTEST_GUILESS_MAIN(DisplayTest)
#include "display_test.moc"

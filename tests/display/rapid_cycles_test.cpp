// The break cycle's windows come and go quickly, cycle after cycle, and none
// is left behind: under GNOME's mutter, the program through XWayland (where
// its cycle windows are X11 windows, mutter offering no overlay layer), a
// native full-screen window of the user's has the focus while the program's
// clock runs ten or a hundred times faster over the notice, the break and the
// main window, and a hundred times faster through each work period. Once the
// main window has hidden after each break, the user's window alone is on the
// output, and no window of ours is mapped, framed or in the window manager's
// care. A failing case keeps its screenshots beside the test program.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"
#include "pixel_judge.h"
#include "program_copy.h"
#include "program_time.h"
#include "screen_wait.h"
#include "user_window.h"
#include "wayland_user_window.h"
#include "window_watch.h"
#include "x_close.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using harness::Clock;
using harness::Compositor;
using harness::WindowId;

namespace {

constexpr char kCycleTitle[] = "Ardenvue";  // the main, notice and break windows alike

constexpr int kCycles = 4;
constexpr double kWorkSpeed = 100;
// Program seconds from the main window's hiding to the next notice, and from
// the notice to the main window's hiding.
constexpr double kWorkPeriod = kNoticeShows - kMainHides;
constexpr double kNoticeToHidden = kMainShowsAgain + kMainHides - kNoticeShows;
// On a busy machine each of the program's steps fires a little late, and at
// these speeds that adds up; the main window is waited for this much longer.
constexpr double kLateAtMost = 120;

// The program sleeps until its next timer as its clock then ran; after a
// speed-up it must be woken to look again. A connection to its single-copy
// socket that says nothing wakes it and asks for nothing.
bool wakeProgram()
{
    const QDir place(QStringLiteral("/run/user/%1").arg(geteuid()));
    const QStringList sockets = place.entryList({QStringLiteral("*.socket")}, QDir::System, QDir::Time);
    if (sockets.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(place.filePath(sockets.front()));
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

QString describe(WindowId window, const harness::WindowWatch::MapState &state)
{
    return QStringLiteral("window 0x%1 %2, its frame %3, WM_STATE %4")
        .arg(window, 0, 16)
        .arg(state.viewable ? QStringLiteral("viewable") : QStringLiteral("not viewable"))
        .arg(state.frameMapped ? QStringLiteral("mapped") : QStringLiteral("unmapped or none"))
        .arg(state.wmState);
}

} // namespace

class RapidCyclesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString program_;

private Q_SLOTS:
    void initTestCase()
    {
        const std::string missing = Compositor::missingPackages(Compositor::Kind::Mutter);
        if (!missing.empty())
            QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup.sh test)").arg(QString::fromStdString(missing))));
        if (!harness::WaylandUserWindow::available())
            QSKIP("needs qt6-wayland (scripts/setup.sh test)");
        if (!harness::ProgramTime::available(ARDENVUE_FAKETIME))
            QSKIP("needs libfaketime (scripts/setup.sh test)");
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
    }

    void noCycleWindowIsLeftBehind_data()
    {
        // The program's clock from the notice to the main window's hiding: at
        // ten times, 0.6 s of notice, 2.1 s of break and 0.3 s of main window.
        QTest::addColumn<double>("cycleSpeed");
        QTest::newRow("cycle windows at ten times the speed") << 10.0;
        QTest::newRow("cycle windows at a hundred times the speed") << 100.0;
    }
    void noCycleWindowIsLeftBehind()
    {
        QFETCH(double, cycleSpeed);
        std::unique_ptr<Compositor> compositor;
        try {
            compositor = Compositor::start(Compositor::Kind::Mutter);
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("mutter starts: %1").arg(error.what())));
        }
        const std::string &xDisplay = compositor->xDisplay();
        if (compositor->xAuthority().empty())
            qunsetenv("XAUTHORITY");
        else
            qputenv("XAUTHORITY", compositor->xAuthority().c_str());
        QTemporaryDir screenshots(QDir(QCoreApplication::applicationDirPath()).filePath("rapid-cycles-XXXXXX"));
        const auto keepScreenshots = qScopeGuard([&] {
            if (QTest::currentTestFailed()) {
                screenshots.setAutoRemove(false);
                qWarning("screenshots kept in %s", qPrintable(screenshots.path()));
            }
        });
        const auto screenshot = [&](const char *name) { return screenshots.filePath(name).toStdString() + ".png"; };

        QTemporaryDir runtime;
        harness::WindowWatch watch(xDisplay);
        QVERIFY(QFile::link(QString::fromStdString(compositor->waylandDisplay()), runtime.filePath("wayland-0")));
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        std::vector<std::string> environment = time.environment();
        environment.insert(environment.end(), {
            "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
            "HOME=" + runtime.path().toStdString(),
            "WAYLAND_DISPLAY=wayland-0",
            "DISPLAY=" + xDisplay,
            "XAUTHORITY=" + compositor->xAuthority(),
            "QT_QPA_PLATFORM=",
        });
        harness::ChildProcess running({
            .arguments = {program_.toStdString()},
            .workingDirectory = QDir::tempPath().toStdString(),
            .environment = environment,
        });
        time.startedAt(running.startedAt());

        // The main window greets the user first, then the welcome window.
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, "the main window shows at start-up");
        const auto welcome = watch.waitForEvent("Form9", true, 0, 30s);
        QVERIFY2(welcome, "the welcome window shows at start-up");
        time.startedAt(welcome->at);
        QVERIFY(harness::askToClose(xDisplay, welcome->window));
        QVERIFY2(watch.waitForEvent("Form9", false, 0, 5s), "the welcome window closes");
        QVERIFY2(watch.waitUntil([&] { return !watch.isMapped(main->window); }, 30s),
                 "the main window hides after its first showing");
        double hidden = time.now();

        QTemporaryDir userFolder;
        harness::WaylandUserWindow user(compositor->waylandDisplay(), harness::UserWindow::Kind::FullScreen,
                                        userFolder.path().toStdString());
        const harness::Sighting before = harness::waitUntilShown(
            *compositor, screenshot("1-before"),
            [](const harness::Screenshot &shot) { return shot.showsOnlyUserWindow(); }, Clock::now() + 30s);
        QVERIFY2(before.seen, qPrintable(QStringLiteral("the user's window alone covers the output before the cycles "
                                                        "(%1); screenshots in %2")
                                             .arg(before.last ? QString::fromStdString(before.last->describe())
                                                              : QStringLiteral("no screenshot"),
                                                  screenshots.path())));

        QStringList findings;
        // Once the main window has hidden, the program idles in its work
        // period: nothing of its own is left on the output or the display.
        const auto judgeWhatIsLeft = [&](int cycle) {
            const std::string file = screenshot(qPrintable(QStringLiteral("cycle-%1-after").arg(cycle)));
            const harness::Sighting after = harness::waitUntilShown(
                *compositor, file, [](const harness::Screenshot &shot) { return shot.showsOnlyUserWindow(); },
                Clock::now() + 20s);
            if (!after.seen)
                findings << QStringLiteral("after cycle %1 the output shows more than the user's window (%2)")
                                .arg(cycle)
                                .arg(after.last ? QString::fromStdString(after.last->describe())
                                                : QStringLiteral("no screenshot"));
            watch.pump();
            std::vector<WindowId> ours;
            for (const harness::WindowWatch::Event &event : watch.events()) {
                if (event.title == kCycleTitle && std::find(ours.begin(), ours.end(), event.window) == ours.end())
                    ours.push_back(event.window);
            }
            const auto leftBehind = [&](WindowId window) {
                const harness::WindowWatch::MapState state = watch.mapState(window);
                return state.viewable || state.frameMapped || state.wmState != 0;
            };
            // A busy window manager may finish withdrawing a window a while
            // after the screen stopped showing it.
            watch.waitUntil([&] { return std::none_of(ours.begin(), ours.end(), leftBehind); }, 10s);
            for (WindowId window : ours) {
                if (leftBehind(window))
                    findings << QStringLiteral("after cycle %1, %2").arg(cycle).arg(describe(window, watch.mapState(window)));
            }
        };
        for (int cycle = 1; cycle <= kCycles; ++cycle) {
            // Each cycle counts from when the one before ended, however late.
            const double notice = hidden + kWorkPeriod;
            const std::size_t from = watch.events().size();
            time.setSpeed(kWorkSpeed);
            QTRY_VERIFY2_WITH_TIMEOUT(wakeProgram(), "the program listens on its single-copy socket", 30000);
            time.easeInto(notice, [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); });
            time.setSpeed(cycleSpeed);
            const auto deadline = time.realTimeUntil(notice + kNoticeToHidden + kLateAtMost);
            // At a hundred times the main window shows for 30 ms, less than
            // mutter may take to map a window on a busy machine: then the hide
            // comes first and it is never mapped, which leaves nothing behind.
            const auto mainHidden = [&] {
                bool shown = false;
                for (std::size_t i = from; i < watch.events().size(); ++i) {
                    const harness::WindowWatch::Event &event = watch.events()[i];
                    if (event.window == main->window && event.mapped)
                        shown = true;
                    else if (event.window == main->window && shown)
                        return true;
                }
                return false;
            };
            watch.waitUntil(mainHidden, std::chrono::duration_cast<std::chrono::milliseconds>(deadline));
            hidden = time.now();
            // The user's pace while judging.
            time.setSpeed(1);
            judgeWhatIsLeft(cycle);
        }
        QVERIFY2(running.isRunning(), "the program runs through the cycles");
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QStringLiteral("; ")) + QStringLiteral("; screenshots in ")
                                                + screenshots.path()));
    }
};

QTEST_GUILESS_MAIN(RapidCyclesTest)
#include "rapid_cycles_test.moc"

// The break cycle's windows reach the user on a Wayland desktop, under a real
// compositor (ARDENVUE_COMPOSITOR: mutter, kwin or sway) while a window of the
// user's has the focus: a native Wayland window, ordinary or full-screen, or
// an X11 full-screen window on XWayland. The notice, the break window and the
// main window after the break are each seen on the compositor's output; the
// user's window keeps the focus throughout and is never resized to make room
// for ours. The program is started as a user starts it in a Wayland session
// (WAYLAND_DISPLAY and DISPLAY both set) and, where the compositor offers an
// overlay layer (kwin, sway), also on Qt's Wayland backend alone. Its clock is
// sped up through the work period from outside and slowed over the break.
// Under mutter, through a burst of cycles ever faster, no window the program
// hid is left on screen. What is seen is judged from screenshots; a failing
// case keeps them beside the test program.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"
#include "leftover_guard.h"
#include "pixel_judge.h"
#include "private_place.h"
#include "program_copy.h"
#include "program_time.h"
#include "screen_wait.h"
#include "session_key.h"
#include "user_window.h"
#include "wayland_user_window.h"
#include "window_watch.h"
#include "work_period.h"
#include "x_close.h"
#include "x_window_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using harness::Clock;
using harness::Compositor;
using harness::WindowLogEntry;

enum class UserWindowKind { NativeOrdinary, NativeFullScreen, X11FullScreen };
Q_DECLARE_METATYPE(UserWindowKind)
enum class Stall { None, AcrossStartUp, AcrossFirstBreak };
Q_DECLARE_METATYPE(Stall)

namespace {

// At the user's pace from shortly before the notice; twice that through the
// break once it is seen.
constexpr double kBreakSpeed = 2;

enum class Expected { UserWindow, CycleWindow, BreakWindow };

// From the notice on, what the user sees starts the judging: each window is
// waited for on the output within kLateAtMost program seconds of when it is
// due, and the break window's moments count from its first sighting.
struct BreakMoment {
    const char *file;
    const char *what;
    double after;  // program seconds after the break window was first seen
};
// The break window shows until the main window's return, counted from
// before it was first seen; a screenshot finished a second before then shows it, however late it
// was taken on a busy machine.
constexpr BreakMoment kBreakMoments[] = {
    {"3-break-early", "the break window early on", 3},
    {"4-break-midway", "the break window midway", 10},
    {"5-break-late", "the break window late on", 16},
};
constexpr double kBreakLasts = kMainShowsAgain - kBreakShows;
constexpr double kMainShowsFor = kMainHides;
constexpr char kCycleTitle[] = "Ardenvue";  // the main, notice and break windows alike

// How long a stalled compositor stays stopped: across the program's start-up,
// or from the notice's sighting until after the break window is due.
constexpr auto kStallFor = 2500ms;

bool shows(const harness::Screenshot &shot, Expected expected)
{
    switch (expected) {
    case Expected::UserWindow: return shot.showsUserWindowInMiddle();
    case Expected::CycleWindow: return shot.showsCycleWindowInMiddle();
    case Expected::BreakWindow: return shot.showsBreakWindow();
    }
    return false;
}

// The picture is an enlargement by `factor` of one smaller by as much: every
// pixel repeats the one it would have been sampled from. A reduction by
// sampling, enlarged back, is then identical to it.
bool enlargedBy(const QImage &shot, double factor)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const auto sampledFrom = [factor](int x) { return int(std::ceil(std::floor(x / factor) * factor)); };
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto *sampledRow = reinterpret_cast<const QRgb *>(image.constScanLine(sampledFrom(y)));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != sampledRow[sampledFrom(x)])
                return false;
        }
    }
    return true;
}

// The picture has detail enough to show an enlargement: not one colour.
bool hasDetail(const QImage &shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Known before initTestCase: the rows, listed without running any, depend on it.
std::optional<Compositor::Kind> chosenCompositor()
{
    const std::map<std::string, Compositor::Kind> known{
        {"mutter", Compositor::Kind::Mutter}, {"kwin", Compositor::Kind::KWin}, {"sway", Compositor::Kind::Sway}};
    const auto found = known.find(qgetenv("ARDENVUE_COMPOSITOR").toStdString());
    if (found == known.end())
        return std::nullopt;
    return found->second;
}

void sleepUntil(const harness::ProgramTime &time, double seconds)
{
    std::this_thread::sleep_for(time.realTimeUntil(seconds));
}

// The program sleeps until its next timer as its clock then ran; after a
// speed-up it must be woken to look again. A connection to its single-copy
// socket that says nothing wakes it and asks for nothing.
bool wakeProgram(const QString &socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

// When the user's window last gained the focus, once it has it.
std::optional<Clock::time_point> focusGained(const harness::WindowLog &log)
{
    std::optional<Clock::time_point> gained;
    for (const WindowLogEntry &entry : log) {
        if (entry.what == WindowLogEntry::What::FocusGained)
            gained = entry.at;
        else if (entry.what == WindowLogEntry::What::FocusLost)
            gained.reset();
    }
    return gained;
}

// On a busy machine the program may still be starting: woken once it listens.
bool wakeProgramOnceListening(const QString &socketPath)
{
    return QTest::qWaitFor([&] { return wakeProgram(socketPath); }, 30000);
}

// The program as a user starts it in a Wayland session: the compositor's
// socket a name in its runtime folder, XWayland its X display unless it runs
// on Wayland alone, its clock at the user's pace. The name is one of this
// test's own: where the running copies' place is shared, no two tests'
// programs on Wayland alone may serve one session.
class SessionProgram {
public:
    SessionProgram(const QString &program, const Compositor &compositor, bool waylandAlone)
        : waylandName_(uniqueWaylandName()),
          socketNamed_(
              QFile::link(QString::fromStdString(compositor.waylandDisplay()), runtime_.filePath(waylandName_))),
          time_(ARDENVUE_FAKETIME, runtime_.path().toStdString(), 1),
          running_({
              .arguments = {program.toStdString()},
              .workingDirectory = QDir::tempPath().toStdString(),
              .environment = environment(compositor, waylandAlone),
          }),
          socketPath_(socketPathOf(waylandAlone ? desktop::waylandKey(waylandName_.toLocal8Bit())
                                                : QStringLiteral("x%1").arg(xDisplayNumber(compositor.xDisplay()))))
    {
        time_.startedAt(running_.startedAt());
        if (waylandAlone)
            harness::forgetRunningCopyAtEnd(desktop::waylandKey(waylandName_.toLocal8Bit()).toStdString());
    }

    bool socketNamed() const { return socketNamed_; }
    // Where the program listens as the running copy.
    const QString &socketPath() const { return socketPath_; }
    harness::ProgramTime &time() { return time_; }
    harness::ChildProcess &running() { return running_; }

private:
    std::vector<std::string> environment(const Compositor &compositor, bool waylandAlone) const
    {
        std::vector<std::string> environment = time_.environment();
        environment.insert(environment.end(), {
            "XDG_RUNTIME_DIR=" + runtime_.path().toStdString(),
            "HOME=" + runtime_.path().toStdString(),
            "WAYLAND_DISPLAY=" + waylandName_.toStdString(),
            "DISPLAY=" + (waylandAlone ? std::string() : compositor.xDisplay()),
            "XAUTHORITY=" + (waylandAlone ? std::string() : compositor.xAuthority()),
            "QT_QPA_PLATFORM=",
        });
        return environment;
    }

    static QString uniqueWaylandName()
    {
        static int count = 0;
        return QStringLiteral("wayland-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    }

    // ":N" or ":N.S".
    static QString xDisplayNumber(const std::string &display)
    {
        return QString::fromStdString(display).section(u':', 1).section(u'.', 0, 0);
    }

    // In the running copy's place, found from the user as the program finds
    // it, whatever HOME it was given, and named by the session's key as the
    // program names it: other tests' copies may share the place.
    static QString socketPathOf(const QString &sessionKey)
    {
        return single_copy::privatePlace().path + QStringLiteral("/ardenvue-%1.socket").arg(sessionKey);
    }

    QTemporaryDir runtime_;
    QString waylandName_;
    bool socketNamed_;
    harness::ProgramTime time_;
    harness::ChildProcess running_;
    QString socketPath_;
};

// The user closes the welcome window that greets them at start-up. The
// program's time counts from that window, not from the fork: on a busy
// machine it may take seconds to come up.
bool closeWelcome(harness::WindowWatch &watch, const std::string &xDisplay, harness::ProgramTime &time)
{
    const auto welcome = watch.waitForEvent("Form9", true, 0, 30s);
    if (!welcome)
        return false;
    time.startedAt(welcome->at);
    return harness::askToClose(xDisplay, welcome->window) && watch.waitForEvent("Form9", false, 0, 5s);
}

// A case's screenshots, kept when it fails so that a person can look at them.
class Screenshots {
public:
    explicit Screenshots(const char *compositor)
        : folder_(QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("%1-screenshots-XXXXXX").arg(compositor)))
    {
    }
    ~Screenshots()
    {
        if (QTest::currentTestFailed()) {
            folder_.setAutoRemove(false);
            qWarning("screenshots kept in %s", qPrintable(folder_.path()));
        }
    }
    QString path() const { return folder_.path(); }
    std::string file(const char *name) const
    {
        return folder_.filePath(QString::fromLatin1(name) + QStringLiteral(".png")).toStdString();
    }

private:
    QTemporaryDir folder_;
};

// The windows' mapping and unmapping from `from` on, in order, for a failure.
QString describeEvents(const std::vector<harness::WindowWatch::Event> &events, std::size_t from)
{
    QStringList told;
    for (std::size_t i = from; i < events.size(); ++i)
        told << QStringLiteral("0x%1 %2").arg(events[i].window, 0, 16).arg(events[i].mapped ? "mapped" : "unmapped");
    return told.join(QStringLiteral(", "));
}

} // namespace

class CycleOnWaylandTest : public QObject {
    Q_OBJECT

    Compositor::Kind compositor_ = chosenCompositor().value_or(Compositor::Kind::Mutter);
    QTemporaryDir folder_;
    QString program_;

    // A scaled output keeps the logical size of an unscaled one. Our own X
    // clients take XWayland's authority as the program does.
    std::unique_ptr<Compositor> startCompositor(double scale)
    {
        auto compositor = Compositor::start(compositor_, {.width = int(Compositor::kWidth * scale),
                                                         .height = int(Compositor::kHeight * scale),
                                                         .scale = scale});
        if (compositor->xAuthority().empty())
            qunsetenv("XAUTHORITY");
        else
            qputenv("XAUTHORITY", compositor->xAuthority().c_str());
        return compositor;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(chosenCompositor(), "ARDENVUE_COMPOSITOR is mutter, kwin or sway");
        const std::string missing = Compositor::missingPackages(compositor_);
        if (!missing.empty())
            QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup.sh test)").arg(QString::fromStdString(missing))));
        if (!harness::WaylandUserWindow::available())
            QSKIP("needs qt6-wayland (scripts/setup.sh test)");
        if (!harness::ProgramTime::available(ARDENVUE_FAKETIME))
            QSKIP("needs libfaketime (scripts/setup.sh test)");
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
    }

    void cycleWindowsAreSeenAndTheFocusStays_data()
    {
        QTest::addColumn<UserWindowKind>("userWindow");
        QTest::addColumn<bool>("waylandAlone");
        QTest::addColumn<Stall>("stall");
        QTest::addColumn<double>("scale");
        const auto row = [](const char *tag, UserWindowKind userWindow, bool waylandAlone = false,
                            Stall stall = Stall::None, double scale = 1) {
            QTest::newRow(tag) << userWindow << waylandAlone << stall << scale;
        };
        row("ordinary native window, program through XWayland", UserWindowKind::NativeOrdinary);
        row("full-screen native window, program through XWayland", UserWindowKind::NativeFullScreen);
        row("full-screen X11 window, program through XWayland", UserWindowKind::X11FullScreen);
        // mutter offers no layer-shell: there the program on Wayland alone
        // keeps Qt's own windows, which take the focus to come on top.
        if (compositor_ == Compositor::Kind::Mutter)
            return;
        row("full-screen native window, program on Wayland alone", UserWindowKind::NativeFullScreen, true);
        row("compositor stalled across the program's start-up", UserWindowKind::NativeFullScreen, false,
            Stall::AcrossStartUp);
        row("compositor stalled across the first break", UserWindowKind::NativeFullScreen, false,
            Stall::AcrossFirstBreak);
        row("output at scale 2, program through XWayland: the break window drawn at scale 2",
            UserWindowKind::NativeFullScreen, false, Stall::None, 2);
        // kwin 5.27 offers fractional scales; sway 1.7 gives the next integer.
        if (compositor_ == Compositor::Kind::Sway)
            row("output at scale 1.5, program through XWayland: the break window not enlarged",
                UserWindowKind::NativeFullScreen, false, Stall::None, 1.5);
    }
    void cycleWindowsAreSeenAndTheFocusStays()
    {
        QFETCH(UserWindowKind, userWindow);
        QFETCH(bool, waylandAlone);
        QFETCH(Stall, stall);
        QFETCH(double, scale);
        std::unique_ptr<Compositor> compositor;
        try {
            compositor = startCompositor(scale);
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("%1 starts: %2").arg(Compositor::name(compositor_), error.what())));
        }
        const std::string &xDisplay = compositor->xDisplay();
        const Screenshots screenshots(Compositor::name(compositor_));

        // Watches the program's windows on XWayland from before it starts.
        std::unique_ptr<harness::WindowWatch> watch;
        if (!waylandAlone)
            watch = std::make_unique<harness::WindowWatch>(xDisplay);
        SessionProgram program(program_, *compositor, waylandAlone);
        QVERIFY(program.socketNamed());
        harness::ProgramTime &time = program.time();
        harness::ChildProcess &running = program.running();
        if (stall == Stall::AcrossStartUp) {
            compositor->stall();
            std::this_thread::sleep_for(kStallFor);
            compositor->resume();
        }
        // Before they work: sway would float it over their tiled window.
        if (watch)
            QVERIFY2(closeWelcome(*watch, xDisplay, time), "the welcome window shows at start-up and closes");
        sleepUntil(time, kMainHides + 0.5);
        QVERIFY2(running.isRunning(), "the program starts");

        // The user starts their work, whose window takes the focus.
        QTemporaryDir userFolder;
        std::unique_ptr<harness::UserWindow> x11Window;
        std::unique_ptr<harness::LoggingWindow> user;
        if (userWindow == UserWindowKind::X11FullScreen) {
            try {
                x11Window = std::make_unique<harness::UserWindow>(xDisplay, harness::UserWindow::Kind::FullScreen,
                                                                  std::nullopt, harness::kUserGreen);
                user = std::make_unique<harness::XWindowLog>(xDisplay, x11Window->id());
            } catch (const std::exception &error) {
                QFAIL(error.what());
            }
        } else {
            const auto kind = userWindow == UserWindowKind::NativeFullScreen ? harness::UserWindow::Kind::FullScreen
                                                                             : harness::UserWindow::Kind::Ordinary;
            user = std::make_unique<harness::WaylandUserWindow>(compositor->waylandDisplay(), kind,
                                                                userFolder.path().toStdString());
        }
        std::optional<Clock::time_point> focusedAt;
        for (int i = 0; i < 300 && !focusedAt; ++i) {
            std::this_thread::sleep_for(50ms);
            focusedAt = focusGained(user->log());
        }
        QVERIFY2(focusedAt, "the user's window gets the focus");

        // Before the notice the user's window covers the middle of the
        // output, which makes the later screenshots mean something. A busy
        // compositor may make a full-screen window so only some seconds after
        // it maps, and sway may keep an X11 one tiled: from the moment it is
        // judged, nothing may change its size.
        if (userWindow != UserWindowKind::NativeOrdinary)
            harness::waitUntilShown(*compositor, screenshots.file("1-full-screen"),
                                    [](const harness::Screenshot &shot) { return shot.showsOnlyUserWindow(); },
                                    Clock::now() + 15s);
        const harness::Sighting before = harness::waitUntilShown(
            *compositor, screenshots.file("1-before"),
            [](const harness::Screenshot &shot) { return shot.showsUserWindowInMiddle(); }, Clock::now() + 30s);
        QVERIFY2(before.seen, qPrintable(QStringLiteral("the user's window covers the middle of the output before the "
                                                        "notice (%1); screenshots in %2")
                                             .arg(before.last ? QString::fromStdString(before.last->describe())
                                                              : QStringLiteral("no screenshot"),
                                                  screenshots.path())));
        const Clock::time_point userWindowCovered = Clock::now();

        // The program's clock hurries through the work period.
        const double spedUpFrom = time.now();
        const Clock::time_point spedUpAt = Clock::now();
        QVERIFY2(hurryThroughWorkPeriod(
                     time, 1, [&] { return wakeProgramOnceListening(program.socketPath()); },
                     [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }),
                 "the program listens on its single-copy socket");

        // The program's seconds at a moment of the real clock, for the messages.
        struct Anchor {
            Clock::time_point real;
            double program;
            double speed;
        };
        std::vector<Anchor> anchors{{spedUpAt, spedUpFrom, kWorkSpeed}, {Clock::now(), time.now(), 1}};
        const auto programSecondsAt = [&](Clock::time_point at) {
            const Anchor *from = &anchors.front();
            for (const Anchor &anchor : anchors) {
                if (anchor.real <= at)
                    from = &anchor;
            }
            return from->program + harness::millisecondsBetween(from->real, at) / 1000 * from->speed;
        };
        const auto setSpeed = [&](double speed) {
            anchors.push_back({Clock::now(), time.now(), speed});
            time.setSpeed(speed);
        };
        const auto programSecondsFromNow = [&](double seconds) { return Clock::now() + time.realTimeUntil(seconds); };

        QStringList findings;
        const auto waitFor = [&](const char *file, const char *what, Expected expected, double bySecond) {
            const harness::Sighting sighting = harness::waitUntilShown(
                *compositor, screenshots.file(file), [&](const harness::Screenshot &shot) { return shows(shot, expected); },
                programSecondsFromNow(bySecond));
            user->log();  // takes in what an X window logged, close to when it happened
            if (!sighting.seen)
                findings << QStringLiteral("%1 not seen by program second %2 (%3)")
                                .arg(what)
                                .arg(bySecond, 0, 'f', 1)
                                .arg(sighting.last ? QString::fromStdString(sighting.last->describe())
                                                   : QStringLiteral("no screenshot"));
            return sighting;
        };

        waitFor("2-notice", "the notice", Expected::CycleWindow, kNoticeShows + kLateAtMost);
        if (stall == Stall::AcrossFirstBreak) {
            sleepUntil(time, kNoticeShows + 4);
            compositor->stall();
            std::this_thread::sleep_for(kStallFor);
            compositor->resume();
        }
        const harness::Sighting breakWindow =
            waitFor("3-break-seen", "the break window", Expected::BreakWindow, kBreakShows + kLateAtMost);
        QVERIFY2(breakWindow.seen, qPrintable(findings.join(QStringLiteral("; ")) + QStringLiteral("; screenshots in ")
                                              + screenshots.path()));
        const double breakSeen = programSecondsAt(breakWindow.at);
        setSpeed(kBreakSpeed);
        for (const BreakMoment &moment : kBreakMoments) {
            sleepUntil(time, breakSeen + moment.after);
            const std::string file = screenshots.file(moment.file);
            const bool taken = compositor->screenshot(file);
            QVERIFY2(taken && time.now() < breakSeen + kBreakLasts - 1,
                     qPrintable(QStringLiteral("the screenshot of %1 is taken in time; it is now program second %2")
                                    .arg(moment.what)
                                    .arg(time.now() - breakSeen, 0, 'f', 1)));
            const harness::Screenshot shot(file);
            user->log();
            if (!shot.showsBreakWindow()) {
                findings << QStringLiteral("%1 not seen (%2)").arg(moment.what, QString::fromStdString(shot.describe()));
            } else if (scale != 1) {
                const QImage picture(QString::fromStdString(file));
                if (!hasDetail(picture))
                    findings << QStringLiteral("%1 shows no detail").arg(moment.what);
                else if (enlargedBy(picture, scale))
                    findings << QStringLiteral("%1 is a smaller picture enlarged %2 times").arg(moment.what).arg(scale);
            }
        }
        setSpeed(1);
        const harness::Sighting mainAgain = waitFor("6-main", "the main window after the break", Expected::CycleWindow,
                                                    breakSeen + kBreakLasts + kLateAtMost);
        if (mainAgain.seen)
            waitFor("7-after", "the user's window after the main window hid", Expected::UserWindow,
                    programSecondsAt(mainAgain.at) + kMainShowsFor + kLateAtMost);

        int width = 0, height = 0;
        for (const WindowLogEntry &entry : user->log()) {
            const QString when = QString::number(programSecondsAt(entry.at), 'f', 1);
            if (entry.what == WindowLogEntry::What::FocusLost && entry.at > *focusedAt)
                findings << QStringLiteral("the user's window lost the focus at program second %1").arg(when);
            if (entry.what != WindowLogEntry::What::Size)
                continue;
            if (entry.at > userWindowCovered && (entry.width != width || entry.height != height))
                findings << QStringLiteral("the user's window was resized from %1x%2 to %3x%4 at program second %5")
                                .arg(width).arg(height).arg(entry.width).arg(entry.height).arg(when);
            width = entry.width;
            height = entry.height;
        }
        QVERIFY2(running.isRunning(), "the program runs through the break");
        const QString seen = findings.join(QStringLiteral("; "));
        QVERIFY2(findings.isEmpty(), qPrintable(seen + QStringLiteral("; screenshots in ") + screenshots.path()));
    }

    // Through a burst of cycles, each faster than the last, a show follows a
    // hide and a hide a show within a fraction of a second. In the cycle
    // after it, at an easier pace, the windows shown are mapped; once the
    // program is back in its work period, none of its windows is left on the
    // screen: not mapped, not among the windows the window manager keeps, not
    // seen.
    void noCycleWindowLeftAfterRapidCycles()
    {
        std::unique_ptr<Compositor> compositor;
        try {
            compositor = startCompositor(1);
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("%1 starts: %2").arg(Compositor::name(compositor_), error.what())));
        }
        const std::string &xDisplay = compositor->xDisplay();
        const Screenshots screenshots(Compositor::name(compositor_));
        harness::WindowWatch watch(xDisplay);
        SessionProgram program(program_, *compositor, false);
        QVERIFY(program.socketNamed());
        harness::ProgramTime &time = program.time();
        QVERIFY2(closeWelcome(watch, xDisplay, time), "the welcome window shows at start-up and closes");
        const auto main = watch.waitForEvent(kCycleTitle, true, 0, 30s);
        QVERIFY2(main, "the main window shows at start-up");
        QVERIFY2(watch.waitForEvent(kCycleTitle, false, 0, 30s), "the main window hides by itself");

        QTemporaryDir userFolder;
        harness::WaylandUserWindow user(compositor->waylandDisplay(), harness::UserWindow::Kind::FullScreen,
                                        userFolder.path().toStdString());
        const auto onlyUserWindow = [](const harness::Screenshot &shot) { return shot.showsOnlyUserWindow(); };
        const harness::Sighting covered =
            harness::waitUntilShown(*compositor, screenshots.file("1-before"), onlyUserWindow, Clock::now() + 30s);
        QVERIFY2(covered.seen, qPrintable(QStringLiteral("the user's window fills the output before the burst (%1)")
                                              .arg(covered.last ? QString::fromStdString(covered.last->describe())
                                                                : QStringLiteral("no screenshot"))));

        // The watch takes in the windows' mapping as it happens, while the
        // windows still carry their titles.
        const auto watchFor = [&watch](std::chrono::milliseconds wait) { watch.waitUntil([] { return false; }, wait); };
        const std::size_t burstFrom = watch.events().size();
        // At the fastest, a window may rightly go before the window manager
        // has mapped it; the last cycle gives each time to map.
        constexpr double kWindowSpeeds[] = {10, 100, 300, 4};
        double cycleStart = 0;
        for (const double windowSpeed : kWindowSpeeds) {
            QVERIFY2(hurryThroughWorkPeriod(
                         time, windowSpeed, [&] { return wakeProgramOnceListening(program.socketPath()); }, watchFor,
                         cycleStart),
                     "the program listens on its single-copy socket");
            QVERIFY(wakeProgram(program.socketPath()));
            watchFor(time.realTimeUntil(cycleStart + kMainShowsAgain + kMainHides + 1));
            cycleStart += kMainShowsAgain;
        }
        time.setSpeed(1);

        // The burst is over once the main window has shown after the last of
        // the other cycle windows did: a busy machine may lag behind its clock.
        // A window left mapped in the burst would keep it from showing anew.
        const auto burstOver = [&] {
            const auto &events = watch.events();
            std::optional<std::size_t> lastOther;
            for (std::size_t i = burstFrom; i < events.size(); ++i) {
                if (events[i].mapped && events[i].title == kCycleTitle && events[i].window != main->window)
                    lastOther = i;
            }
            return lastOther && std::any_of(events.begin() + *lastOther, events.end(), [&](const auto &event) {
                       return event.mapped && event.window == main->window;
                   });
        };
        QVERIFY2(watch.waitUntil(burstOver, 60s),
                 qPrintable(QStringLiteral("the main window 0x%1 shows after the burst's last break (one left mapped "
                                           "before never shows anew); the cycle windows since the burst began: %2")
                                .arg(main->window, 0, 16)
                                .arg(describeEvents(watch.events(), burstFrom))));
        std::set<harness::WindowId> cycleWindows;
        for (std::size_t i = burstFrom; i < watch.events().size(); ++i) {
            if (watch.events()[i].title == kCycleTitle)
                cycleWindows.insert(watch.events()[i].window);
        }
        QStringList left;
        const auto noneLeft = [&] {
            left.clear();
            const std::vector<harness::WindowId> kept = watch.stacking();
            for (const harness::WindowId window : cycleWindows) {
                if (watch.isViewableNow(window))
                    left << QStringLiteral("0x%1 mapped").arg(window, 0, 16);
                else if (std::find(kept.begin(), kept.end(), window) != kept.end())
                    left << QStringLiteral("0x%1 kept by the window manager").arg(window, 0, 16);
            }
            return left.isEmpty();
        };
        QVERIFY2(watch.waitUntil(noneLeft, 30s),
                 qPrintable(QStringLiteral("after the burst, windows the program hid are left: %1")
                                .arg(left.join(QStringLiteral(", ")))));
        const harness::Sighting after =
            harness::waitUntilShown(*compositor, screenshots.file("2-after"), onlyUserWindow, Clock::now() + 15s);
        QVERIFY2(after.seen, qPrintable(QStringLiteral("only the user's window is seen after the burst (%1); "
                                                       "screenshots in %2")
                                            .arg(after.last ? QString::fromStdString(after.last->describe())
                                                            : QStringLiteral("no screenshot"),
                                                 screenshots.path())));
        QVERIFY2(program.running().isRunning(), "the program runs through the burst");
    }
};

QTEST_GUILESS_MAIN(CycleOnWaylandTest)
#include "cycle_on_wayland_test.moc"

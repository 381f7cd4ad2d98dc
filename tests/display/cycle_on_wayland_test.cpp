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
// What is seen is judged from screenshots; a failing case keeps them.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"
#include "pixel_judge.h"
#include "program_copy.h"
#include "program_time.h"
#include "user_window.h"
#include "wayland_user_window.h"
#include "window_watch.h"
#include "x_close.h"
#include "x_window_log.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using harness::Clock;
using harness::Compositor;
using harness::WindowLogEntry;

enum class UserWindowKind { NativeOrdinary, NativeFullScreen, X11FullScreen };
Q_DECLARE_METATYPE(UserWindowKind)

namespace {

// Fast through the work period, then slower, so that each screenshot falls
// well inside its window's time on screen. Only the speed-up needs the
// program woken: after a slow-down it wakes early for its next timer, finds
// it not yet due and waits again.
constexpr double kWorkSpeed = 100;
struct SlowDown {
    double at;
    double speed;
};
constexpr SlowDown kSlowDowns[] = {{1195, 2}, {1229, 1}};

enum class Expected { UserWindow, CycleWindow, BreakWindow };

// A screenshot: when, in program seconds, what it should show, and the time
// by which it must have been taken to show it.
struct Moment {
    const char *file;
    const char *what;
    double at;
    double takenBy;
    Expected expected;
};

// Before the notice: the user's window covers the middle of the output, which
// makes the later screenshots mean something.
constexpr Moment kBeforeTheNotice{"1-before", "before the notice", 1150, 1195, Expected::UserWindow};

constexpr Moment kMoments[] = {
    {"2-notice", "the notice", 1206, 1208.5, Expected::CycleWindow},
    {"3-break-early", "the break window early on", 1212, 1229, Expected::BreakWindow},
    {"4-break-midway", "the break window midway", 1220, 1229, Expected::BreakWindow},
    {"5-break-late", "the break window late on", 1227, 1229, Expected::BreakWindow},
    {"6-main", "the main window after the break", 1231.3, 1232.8, Expected::CycleWindow},
    {"7-after", "the user's window after the main window hid", 1236, 1300, Expected::UserWindow},
};

bool shows(const harness::Screenshot &shot, Expected expected)
{
    switch (expected) {
    case Expected::UserWindow: return shot.showsUserWindowInMiddle();
    case Expected::CycleWindow: return shot.showsCycleWindowInMiddle();
    case Expected::BreakWindow: return shot.showsBreakWindow();
    }
    return false;
}

std::map<std::string, Compositor::Kind> compositors()
{
    return {{"mutter", Compositor::Kind::Mutter}, {"kwin", Compositor::Kind::KWin}, {"sway", Compositor::Kind::Sway}};
}

void sleepUntil(const harness::ProgramTime &time, double seconds)
{
    std::this_thread::sleep_for(time.realTimeUntil(seconds));
}

// The program sleeps until its next timer as its clock then ran; after a
// speed-up it must be woken to look again. A connection to its single-copy
// socket that says nothing wakes it and asks for nothing.
bool wakeProgram(const QString &runtimeFolder)
{
    const QStringList sockets = QDir(runtimeFolder).entryList({QStringLiteral("*.socket")}, QDir::System);
    if (sockets.size() != 1)
        return false;
    QLocalSocket socket;
    socket.connectToServer(QDir(runtimeFolder).filePath(sockets.front()));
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

// A case's screenshots, kept when it fails so that a person can look at them.
class Screenshots {
public:
    explicit Screenshots(const char *compositor)
        : folder_(QDir::temp().filePath(QStringLiteral("ardenvue-%1-screenshots-XXXXXX").arg(compositor)))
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

} // namespace

class CycleOnWaylandTest : public QObject {
    Q_OBJECT

    Compositor::Kind compositor_ = Compositor::Kind::Mutter;
    QTemporaryDir folder_;
    QString program_;

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray chosen = qgetenv("ARDENVUE_COMPOSITOR");
        const auto known = compositors();
        const auto found = known.find(chosen.toStdString());
        QVERIFY2(found != known.end(), "ARDENVUE_COMPOSITOR is mutter, kwin or sway");
        compositor_ = found->second;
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
        QTest::newRow("ordinary native window, program through XWayland") << UserWindowKind::NativeOrdinary << false;
        QTest::newRow("full-screen native window, program through XWayland")
            << UserWindowKind::NativeFullScreen << false;
        QTest::newRow("full-screen X11 window, program through XWayland") << UserWindowKind::X11FullScreen << false;
        // mutter offers no layer-shell: there the program on Wayland alone
        // keeps Qt's own windows, which take the focus to come on top.
        if (compositor_ != Compositor::Kind::Mutter)
            QTest::newRow("full-screen native window, program on Wayland alone")
                << UserWindowKind::NativeFullScreen << true;
    }
    void cycleWindowsAreSeenAndTheFocusStays()
    {
        QFETCH(UserWindowKind, userWindow);
        QFETCH(bool, waylandAlone);
        std::unique_ptr<Compositor> compositor;
        try {
            compositor = Compositor::start(compositor_);
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QStringLiteral("%1 starts: %2").arg(Compositor::name(compositor_), error.what())));
        }
        const std::string &xDisplay = compositor->xDisplay();
        // Our own X clients need XWayland's authority as the program does.
        if (compositor->xAuthority().empty())
            qunsetenv("XAUTHORITY");
        else
            qputenv("XAUTHORITY", compositor->xAuthority().c_str());
        const Screenshots screenshots(Compositor::name(compositor_));
        QTemporaryDir runtime;

        // Watches the program's windows on XWayland from before it starts.
        std::unique_ptr<harness::WindowWatch> watch;
        if (!waylandAlone)
            watch = std::make_unique<harness::WindowWatch>(xDisplay);
        // As in a user's session, the Wayland socket is a name in the runtime folder.
        QVERIFY(QFile::link(QString::fromStdString(compositor->waylandDisplay()), runtime.filePath("wayland-0")));
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        std::vector<std::string> environment = time.environment();
        environment.insert(environment.end(), {
            "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
            "HOME=" + runtime.path().toStdString(),
            "WAYLAND_DISPLAY=wayland-0",
            "DISPLAY=" + (waylandAlone ? std::string() : xDisplay),
            "XAUTHORITY=" + (waylandAlone ? std::string() : compositor->xAuthority()),
            "QT_QPA_PLATFORM=",
        });
        harness::ChildProcess running({
            .arguments = {program_.toStdString()},
            .workingDirectory = QDir::tempPath().toStdString(),
            .environment = environment,
        });
        time.startedAt(running.startedAt());

        if (watch) {
            // The user closes the welcome window that greets them at start-up
            // before they work: sway would float it over their tiled window.
            const auto welcome = watch->waitForEvent("Form9", true, 0, 30s);
            QVERIFY2(welcome, "the welcome window shows at start-up");
            QVERIFY(harness::askToClose(xDisplay, welcome->window));
            QVERIFY2(watch->waitForEvent("Form9", false, 0, 5s), "the welcome window closes");
        }
        sleepUntil(time, kMainHides + 0.5);
        QVERIFY2(running.isRunning(), "the program starts");
        const Clock::time_point spedUpAt = Clock::now();
        time.setSpeed(kWorkSpeed);
        QVERIFY2(wakeProgram(runtime.path()), "the program listens on its single-copy socket");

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

        // The program's seconds at a moment of the real clock, for the messages.
        struct Anchor {
            Clock::time_point real;
            double program;
            double speed;
        };
        std::vector<Anchor> anchors{{spedUpAt, kMainHides + 0.5, kWorkSpeed}};
        const auto programSeconds = [&](Clock::time_point at) {
            const Anchor *from = &anchors.front();
            for (const Anchor &anchor : anchors) {
                if (anchor.real <= at)
                    from = &anchor;
            }
            return from->program + harness::millisecondsBetween(from->real, at) / 1000 * from->speed;
        };

        // Takes a moment's screenshot, in time to show what it should.
        const auto screenshotAt = [&](const Moment &moment) -> std::optional<harness::Screenshot> {
            sleepUntil(time, moment.at);
            const std::string file = screenshots.file(moment.file);
            if (!compositor->screenshot(file) || time.now() >= moment.takenBy)
                return std::nullopt;
            user->log();  // takes in what an X window logged, close to when it happened
            return harness::Screenshot(file);
        };
        const auto cameInTime = [&](const Moment &moment) {
            return QStringLiteral("the screenshot of %1 is taken in time; it is now program second %2")
                .arg(moment.what)
                .arg(time.now(), 0, 'f', 1);
        };

        const std::optional<harness::Screenshot> before = screenshotAt(kBeforeTheNotice);
        QVERIFY2(before, qPrintable(cameInTime(kBeforeTheNotice)));
        QVERIFY2(before->showsUserWindowInMiddle(),
                 qPrintable(QStringLiteral("the user's window covers the middle of the output before the notice "
                                           "(%1); screenshots in %2")
                                .arg(QString::fromStdString(before->describe()), screenshots.path())));
        const Clock::time_point userWindowCovered = Clock::now();

        QStringList findings;
        std::size_t slowDowns = 0;
        for (const Moment &moment : kMoments) {
            for (; slowDowns < std::size(kSlowDowns) && kSlowDowns[slowDowns].at < moment.at; ++slowDowns) {
                sleepUntil(time, kSlowDowns[slowDowns].at);
                anchors.push_back({Clock::now(), time.now(), kSlowDowns[slowDowns].speed});
                time.setSpeed(kSlowDowns[slowDowns].speed);
            }
            const std::optional<harness::Screenshot> shot = screenshotAt(moment);
            QVERIFY2(shot, qPrintable(cameInTime(moment)));
            if (!shows(*shot, moment.expected))
                findings << QStringLiteral("%1 not seen (%2)")
                                .arg(moment.what, QString::fromStdString(shot->describe()));
        }

        int width = 0, height = 0;
        for (const WindowLogEntry &entry : user->log()) {
            const QString when = QString::number(programSeconds(entry.at), 'f', 1);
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
};

QTEST_GUILESS_MAIN(CycleOnWaylandTest)
#include "cycle_on_wayland_test.moc"

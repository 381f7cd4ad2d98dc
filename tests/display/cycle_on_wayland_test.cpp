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
#include "compositor.h"
#include "pixel_judge.h"
#include "program_copy.h"
#include "program_time.h"
#include "user_window.h"
#include "wayland_user_window.h"
#include "window_watch.h"
#include "x_window_log.h"

#include <QDir>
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

// Seconds of the program's clock with 20 minutes stored: the main window
// hides at 3, the notice shows at 1203, the break window at 1209 and the main
// window again from 1230 to 1233.
constexpr double kMainHides = 3;
constexpr double kSlowDownAt = 1195;

// Fast through the work period; slow enough over the break for screenshots
// well inside each window's time on screen.
constexpr double kWorkSpeed = 100;
constexpr double kBreakSpeed = 2;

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

constexpr Moment kMoments[] = {
    {"1-before", "before the notice", 1150, kSlowDownAt, Expected::UserWindow},
    {"2-notice", "the notice", 1206, 1208.5, Expected::CycleWindow},
    {"3-break-early", "the break window early on", 1212, 1229, Expected::BreakWindow},
    {"4-break-midway", "the break window midway", 1220, 1229, Expected::BreakWindow},
    {"5-break-late", "the break window late on", 1227, 1229.5, Expected::BreakWindow},
    {"6-main", "the main window after the break", 1231.5, 1232.8, Expected::CycleWindow},
    {"7-after", "after the main window hid", 1236, 1300, Expected::UserWindow},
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
    std::string file(const char *name) const { return folder_.filePath(QString::fromLatin1(name) + ".png").toStdString(); }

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
        // mutter offers no layer-shell; there Qt's Wayland backend alone is not what the program is made for.
        if (compositor_ != Compositor::Kind::Mutter)
            QTest::newRow("full-screen native window, program on Wayland alone")
                << UserWindowKind::NativeFullScreen << true;
    }
    void cycleWindowsAreSeenAndTheFocusStays()
    {
        QFETCH(UserWindowKind, userWindow);
        QFETCH(bool, waylandAlone);
        const std::unique_ptr<Compositor> compositor = Compositor::start(compositor_);
        const std::string &xDisplay = compositor->xDisplay();
        // Our own X clients need XWayland's authority as the program does.
        qputenv("XAUTHORITY", compositor->xAuthority().c_str());
        const Screenshots screenshots(Compositor::name(compositor_));
        QTemporaryDir runtime;

        // Watches the program's windows on XWayland from before it starts.
        std::unique_ptr<harness::WindowWatch> watch;
        if (!waylandAlone)
            watch = std::make_unique<harness::WindowWatch>(xDisplay);
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.path().toStdString(), 1);
        std::vector<std::string> environment = time.environment();
        environment.insert(environment.end(), {
            "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
            "WAYLAND_DISPLAY=" + compositor->waylandDisplay(),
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
            watch->closeThroughFrame(welcome->window);
            QVERIFY2(watch->waitForEvent("Form9", false, 0, 5s), "the welcome window closes");
        }
        sleepUntil(time, kMainHides + 0.5);
        QVERIFY2(running.isRunning(), "the program starts");
        time.setSpeed(kWorkSpeed);
        QVERIFY2(wakeProgram(runtime.path()), "the program listens on its single-copy socket");

        // The user starts their work, whose window takes the focus.
        QTemporaryDir userFolder;
        std::unique_ptr<harness::UserWindow> x11Window;
        std::unique_ptr<harness::LoggingWindow> user;
        if (userWindow == UserWindowKind::X11FullScreen) {
            x11Window = std::make_unique<harness::UserWindow>(xDisplay, harness::UserWindow::Kind::FullScreen);
            user = std::make_unique<harness::XWindowLog>(xDisplay, x11Window->id());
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
        Clock::time_point slowedAt = Clock::time_point::max();
        double slowedAtProgram = kSlowDownAt;
        const auto programSeconds = [&](Clock::time_point at) {
            const double speed = at >= slowedAt ? kBreakSpeed : kWorkSpeed;
            return slowedAtProgram + harness::millisecondsBetween(slowedAt, at) / 1000 * speed;
        };

        QStringList findings;
        Clock::time_point userWindowCovered;
        for (const Moment &moment : kMoments) {
            if (slowedAt == Clock::time_point::max() && moment.at > kSlowDownAt) {
                // Slower: the program wakes early for its next timer and waits again; no need to wake it.
                sleepUntil(time, kSlowDownAt);
                slowedAtProgram = time.now();
                slowedAt = Clock::now();
                time.setSpeed(kBreakSpeed);
            }
            sleepUntil(time, moment.at);
            const std::string file = screenshots.file(moment.file);
            QVERIFY2(compositor->screenshot(file), "a screenshot is taken");
            QVERIFY2(time.now() < moment.takenBy,
                     qPrintable(QStringLiteral("the screenshot %1 is taken in time; it came at program second %2")
                                    .arg(moment.what)
                                    .arg(time.now(), 0, 'f', 1)));
            user->log();  // takes in what an X window logged, close to when it happened
            const harness::Screenshot shot(file);
            if (moment.expected == Expected::UserWindow && !userWindowCovered.time_since_epoch().count()) {
                QVERIFY2(shot.showsUserWindowInMiddle(),
                         qPrintable(QStringLiteral("the user's window covers the middle of the output before the "
                                                   "notice (%1); screenshots in %2")
                                        .arg(QString::fromStdString(shot.describe()), screenshots.path())));
                userWindowCovered = Clock::now();
            } else if (!shows(shot, moment.expected)) {
                findings << QStringLiteral("%1 not seen (%2)").arg(moment.what, QString::fromStdString(shot.describe()));
            }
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
        QVERIFY2(findings.isEmpty(),
                 qPrintable(findings.join(QStringLiteral("; ")) + QStringLiteral("; screenshots in ") + screenshots.path()));
    }
};

QTEST_GUILESS_MAIN(CycleOnWaylandTest)
#include "cycle_on_wayland_test.moc"

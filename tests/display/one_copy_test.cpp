// One running copy per user and X server, on a real X server with openbox,
// against what a crash, a mistake or an unlucky user leaves in its folder or
// does to it: every start ends with the welcome window in front of the user,
// from one copy, or with a message window that says why. The program is
// watched and driven from outside; nothing in it is changed. It runs as a user
// made for the test, whose home and /run/user/<uid> are the test's own.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "planted_entry.h"
#include "program_copy.h"
#include "socket_client.h"
#include "temporary_user.h"
#include "user_window.h"
#include "window_watch.h"
#include "x_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace std::chrono_literals;
using harness::WindowId;

namespace {

constexpr char kMainTitle[] = "Ardenvue";
constexpr char kWelcomeTitle[] = "Form9";

// A start must reach the user within this.
constexpr auto kStartTime = 10s;
constexpr int kStartMs = 10000;

// A program stopped as by Ctrl+Z or a debugger, and resumed when the case ends, however it ends.
class Stopped {
public:
    explicit Stopped(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
    ~Stopped() { resume(); }
    Stopped(const Stopped &) = delete;
    Stopped &operator=(const Stopped &) = delete;
    void resume()
    {
        if (pid_ > 0)
            kill(pid_, SIGCONT);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// This process acts as another user while it lives: what it connects to
// meets that user's rights, and its peer sees that user.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid) : acting_(setegid(gid) == 0 && seteuid(uid) == 0) {}
    ~ActingAs()
    {
        const bool back = seteuid(0) == 0 && setegid(0) == 0;
        Q_UNUSED(back)
    }
    ActingAs(const ActingAs &) = delete;
    ActingAs &operator=(const ActingAs &) = delete;
    bool acting() const { return acting_; }

private:
    bool acting_;
};

bool giveTo(const QString &path, const TemporaryUser &user)
{
    return lchown(QFile::encodeName(path).constData(), user.uid(), user.gid()) == 0;
}

} // namespace

class OneCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<harness::XServer> server_;
    std::unique_ptr<harness::XServer> tcpServer_;  // for the cases that name the host
    QTemporaryDir folder_;
    std::unique_ptr<TemporaryUser> user_;  // the program's user, its home in folder_
    QString home_;
    std::unique_ptr<QTemporaryDir> runtime_;  // the session's runtime folder, fresh for each case
    QString systemPlace_;  // /run/user/<uid>, where a case makes it
    QString program_;
    std::unique_ptr<harness::WindowWatch> watch_;
    std::unique_ptr<harness::ChildProcess> running_;

    QString display(const harness::XServer &server) const { return QString::fromStdString(server.display()); }
    // The display named, or the test's own.
    QString displayOr(const QString &name) const { return name.isEmpty() ? display(*server_) : name; }

    // NAME=value sets, NAME alone unsets; over the harness's own.
    QProcessEnvironment environmentWith(const QStringList &changes, const QString &display) const
    {
        QProcessEnvironment variables;
        for (const std::string &variable : harness::baseEnvironment()) {
            const QString both = QString::fromStdString(variable);
            variables.insert(both.section('=', 0, 0), both.section('=', 1));
        }
        variables.insert("HOME", home_);
        variables.insert("DISPLAY", display);
        variables.insert("QT_QPA_PLATFORM", "xcb");
        variables.insert("XDG_RUNTIME_DIR", runtime_->path());
        for (const QString &change : changes) {
            const QString value = change.section('=', 1).replace("{runtime}", runtime_->path());
            if (change.contains('='))
                variables.insert(change.section('=', 0, 0), value);
            else
                variables.remove(change);
        }
        return variables;
    }

    // The copy the session starts first, and keeps running.
    void start(const QStringList &changes = {}, const QString &displayName = {}, const QString &workingFolder = {},
               const std::vector<std::string> &wrapper = {})
    {
        const QProcessEnvironment variables = environmentWith(changes, displayOr(displayName));
        std::vector<std::string> arguments{"env", "-i"};
        for (const QString &variable : variables.toStringList())
            arguments.push_back(variable.toStdString());
        arguments.insert(arguments.end(), wrapper.begin(), wrapper.end());
        for (const QString &argument : asUser())
            arguments.push_back(argument.toStdString());
        running_ = std::make_unique<harness::ChildProcess>(harness::ChildProcess::Options{
            .arguments = arguments,
            .workingDirectory = (workingFolder.isEmpty() ? QDir::tempPath() : workingFolder).toStdString(),
        });
    }

    // A later start, as the user makes it from the menu, whose output and end are watched.
    std::unique_ptr<QProcess> later(const QStringList &changes = {}, const QString &displayName = {},
                                    const QString &workingFolder = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environmentWith(changes, displayOr(displayName)));
        process->setWorkingDirectory(workingFolder.isEmpty() ? QDir::tempPath() : workingFolder);
        const QStringList arguments = asUser();
        process->start(arguments.front(), arguments.mid(1));
        process->waitForStarted();
        return process;
    }

    // The later start ended by itself within the time, with this status.
    static bool endsWith(QProcess &process, int status, int ms = kStartMs)
    {
        return (process.state() == QProcess::NotRunning || process.waitForFinished(ms))
            && process.exitStatus() == QProcess::NormalExit && process.exitCode() == status;
    }

    // Main windows, and any other window of the same title but the one given.
    qsizetype mainWindowsShownSince(std::size_t from, WindowId except = 0) const
    {
        const auto &events = watch_->events();
        return std::count_if(events.begin() + qsizetype(from), events.end(),
                             [&](const auto &e) { return e.mapped && e.title == kMainTitle && e.window != except; });
    }

    // The running copy's welcome window, once it has shown.
    WindowId welcomeWindow()
    {
        const auto shown = watch_->waitForEvent(kWelcomeTitle, true, 0, 30s);
        return shown ? shown->window : 0;
    }

    // The welcome window closed by the user: a later start that reaches the
    // running copy shows it again.
    bool closeWelcomeWindow(WindowId welcome)
    {
        watch_->closeThroughFrame(welcome);
        return watch_->waitUntil([&] { return !watch_->isMapped(welcome); }, 5s);
    }

    // The program, run as the test's user.
    QStringList asUser() const
    {
        const QString id = QString::number(user_->uid());
        return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", program_};
    }

    // Where the program keeps its lock and socket: /run/user/<uid> where the
    // case made it, otherwise the one folder it makes in the home.
    QString place() const
    {
        if (QFileInfo::exists(systemPlace_))
            return systemPlace_;
        const QStringList found = QDir(home_).entryList({".ardenvue-*"}, QDir::Dirs | QDir::Hidden);
        return found.size() == 1 ? home_ + "/" + found.front() : QString();
    }

    QString runtimeEntry(const char *suffix) const
    {
        const QStringList names{QStringLiteral("ardenvue-*") + suffix};
        const QStringList found = QDir(place()).entryList(names, QDir::AllEntries | QDir::System);
        return found.size() == 1 ? place() + "/" + found.front() : QString();
    }

    // The running copy shows its welcome window, which the user then closes.
    bool startedAndWelcomed()
    {
        start();
        const WindowId welcome = welcomeWindow();
        return welcome && closeWelcomeWindow(welcome);
    }

private Q_SLOTS:
    void initTestCase()
    {
        using Manager = harness::XServer::WindowManager;
        if (!harness::XServer::available(Manager::Openbox) || !harness::onPath("xdotool"))
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup.sh test)");
        if (!TemporaryUser::available() || !harness::onPath("setpriv"))
            QSKIP("needs root, useradd and userdel (passwd) and setpriv (util-linux), to run as a user of its own");
        server_ = std::make_unique<harness::XServer>(Manager::Openbox);
        QVERIFY(chmod(QFile::encodeName(folder_.path()).constData(), 0755) == 0);
        program_ = copyProgramWithShortestCycle(folder_);
        QVERIFY(!program_.isEmpty());
        home_ = folder_.filePath("home");
        QVERIFY(QDir().mkpath(home_));
        user_ = std::make_unique<TemporaryUser>(home_);
        QVERIFY2(user_->made(), "useradd made no user");
        systemPlace_ = QStringLiteral("/run/user/%1").arg(user_->uid());
    }

    void cleanupTestCase()
    {
        tcpServer_.reset();
        user_.reset();
    }

    void init()
    {
        // Short, so that a folder made in it leaves room for socket names.
        runtime_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/avoc-XXXXXX"));
        QVERIFY(runtime_->isValid());
        QVERIFY(giveTo(runtime_->path(), *user_));
        watch_ = std::make_unique<harness::WindowWatch>(server_->display());
    }

    void cleanup()
    {
        running_.reset();
        watch_.reset();
        runtime_.reset();
        QDir(systemPlace_).removeRecursively();
        for (const QString &made : entriesIn(home_))
            QVERIFY(QFileInfo(home_ + "/" + made).isDir() ? QDir(home_ + "/" + made).removeRecursively()
                                                         : QFile::remove(home_ + "/" + made));
    }

    // A copy killed at once leaves its lock file and socket; anything may
    // stand in their place. The next start shows the welcome window within
    // moments every time, and is the running copy from then on.
    void nothingInTheFolderStopsAStart_data()
    {
        QTest::addColumn<QString>("file");  // "lock", "socket", or "none"
        QTest::addColumn<QString>("kind");
        QTest::newRow("a copy killed at once") << "none" << "";
        for (const char *file : {"lock", "socket"}) {
            for (const char *kind : {"pipe", "garbage", "empty file", "folder", "dangling link"})
                QTest::addRow("%s at the %s", kind, file) << QString(file) << QString(kind);
        }
        QTest::newRow("the lock naming a live process of the program's name") << "lock" << "decoy";
    }
    void nothingInTheFolderStopsAStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        start();
        QVERIFY(welcomeWindow());
        kill(running_->pid(), SIGKILL);
        running_->waitForExit();
        QVERIFY(watch_->waitUntil([&] { return watch_->mapped(kWelcomeTitle).empty(); }, 10s));
        const QString lock = runtimeEntry(".lock"), socket = runtimeEntry(".socket");
        QVERIFY2(!lock.isEmpty() && !socket.isEmpty(), qPrintable(entriesIn(place()).join(", ")));
        QCOMPARE(entriesIn(place()).size(), 2);

        std::unique_ptr<harness::ChildProcess> decoy;
        if (kind == "decoy") {
            // Another program that runs under the program's name, as a reused process id would.
            const QString decoyProgram = folder_.filePath("decoy/ardenvue");
            QVERIFY(QDir().mkpath(folder_.filePath("decoy")));
            QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), decoyProgram));
            decoy = std::make_unique<harness::ChildProcess>(
                harness::ChildProcess::Options{.arguments = {decoyProgram.toStdString(), "600"}});
            QFile named(lock);
            QVERIFY(named.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray host = QSysInfo::machineHostName().toUtf8();
            named.write(QByteArray::number(decoy->pid()) + "\nardenvue\n" + host + "\n");
        } else if (file != "none") {
            QVERIFY(plantEntry(file == "lock" ? lock : socket, kind));
            QVERIFY(giveTo(file == "lock" ? lock : socket, *user_));
        }

        const std::size_t before = watch_->events().size();
        start();
        QVERIFY2(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime), "the welcome window shows in time");
        QVERIFY(running_->isRunning());

        // Ending at once, it ran no cycle of its own.
        const auto again = later();
        QVERIFY2(endsWith(*again, 0), "a later start finds the new copy and hands over to it");
        QVERIFY(running_->isRunning());
    }

    // ":1", ":1.0", "unix:1" and the host's own name reach one X server: one copy.
    void everyNameOfTheDisplayFindsTheOneCopy_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::newRow(":N, then :N.0") << ":N" << ":N.0";
        QTest::newRow(":N, then unix:N") << ":N" << "unix:N";
        QTest::newRow(":N.0, then unix:N.0") << ":N.0" << "unix:N.0";
        QTest::newRow("unix:N, then :N") << "unix:N" << ":N";
        QTest::newRow(":N, then the host's own name over TCP") << ":N" << "HOST:N";
        QTest::newRow(":N, then localhost over TCP") << ":N" << "localhost:N";
        QTest::newRow("the host's own name over TCP, then :N.0") << "HOST:N" << ":N.0";
    }
    void everyNameOfTheDisplayFindsTheOneCopy()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        if (!tcpServer_)
            tcpServer_ = std::make_unique<harness::XServer>(harness::XServer::WindowManager::Openbox, "1280x720x24",
                                                            std::vector<harness::MonitorArea>{}, harness::XServer::Tcp::On);
        const QString number = display(*tcpServer_).mid(1);
        const auto name = [&](QString form) {
            return form.replace("HOST", QSysInfo::machineHostName()).replace("N", number);
        };
        // A name that no X client here can use is no test of the program:
        // the host's own name where it does not resolve, or "unix:N", which
        // Debian 13's libxcb reads as the path of a socket.
        for (const QString &form : {first, then}) {
            Display *x = XOpenDisplay(qPrintable(name(form)));
            if (!x)
                QSKIP(qPrintable(QStringLiteral("no X client here reaches its X server as %1").arg(form)));
            XCloseDisplay(x);
        }
        watch_ = std::make_unique<harness::WindowWatch>(tcpServer_->display());

        start({}, name(first));
        const WindowId welcome = welcomeWindow();
        QVERIFY(welcome);
        QVERIFY(closeWelcomeWindow(welcome));
        const std::size_t before = watch_->events().size();
        const auto second = later({}, name(then));
        QVERIFY2(endsWith(*second, 0), "the later start hands over");
        QVERIFY2(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime),
                 "the running copy shows its welcome window");
        QCOMPARE(mainWindowsShownSince(0), 1);
        QVERIFY(running_->isRunning());
    }

    // A thousand clients connect and hold their connections without a word,
    // against a running copy that may have only 1024 files open: a later
    // start still reaches it, and it holds only a handful of them.
    void heldConnectionsStopNoLaterStart()
    {
        constexpr int kHolders = 1000;
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_max < kHolders + 200)
            QSKIP("the test's own file limit is too low for its clients");
        files.rlim_cur = std::max<rlim_t>(files.rlim_cur, kHolders + 200);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &files) == 0);
        if (!harness::onPath("prlimit"))
            QSKIP("needs prlimit (util-linux)");

        start({}, {}, {}, {"prlimit", "--nofile=1024"});
        const WindowId welcome = welcomeWindow();
        QVERIFY(welcome);
        QVERIFY(closeWelcomeWindow(welcome));
        const QString socket = runtimeEntry(".socket");
        QVERIFY(!socket.isEmpty());

        std::vector<std::unique_ptr<SocketClient>> holders;
        {
            const ActingAs theUser(user_->uid(), user_->gid());
            QVERIFY(theUser.acting());
            for (int i = 0; i < kHolders; ++i) {
                holders.push_back(std::make_unique<SocketClient>(socket));
                QVERIFY2(holders.back()->connected(), qPrintable(QStringLiteral("client %1 cannot connect").arg(i)));
            }
        }
        const std::size_t before = watch_->events().size();
        QElapsedTimer took;
        took.start();
        const auto second = later();
        QVERIFY2(endsWith(*second, 0), "the later start hands over");
        QVERIFY2(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime), "the welcome window shows again");
        QVERIFY2(took.elapsed() < kStartMs, qPrintable(QStringLiteral("after %1 ms").arg(took.elapsed())));

        const QString descriptors = QStringLiteral("/proc/%1/fd").arg(running_->pid());
        const qsizetype open = entriesIn(descriptors).size();
        QVERIFY2(open < 100, qPrintable(QStringLiteral("the running copy holds %1 files").arg(open)));
        QVERIFY(running_->isRunning());
    }

    // The running copy stopped: a later start tells the user in a window of
    // its own, and on standard error, and ends; the stopped copy runs on.
    void startThatGetsNoAnswerSaysSo()
    {
        start();
        QVERIFY(welcomeWindow());
        // Stopped once its cycle runs, with its main window hidden.
        QVERIFY(watch_->waitForEvent(kMainTitle, false, 0, 30s));
        Stopped stopped(running_->pid());
        const std::size_t before = watch_->events().size();
        QElapsedTimer took;
        took.start();
        const auto second = later();
        const qint64 pid = second->processId();
        std::optional<harness::WindowWatch::Event> message;
        watch_->waitUntil(
            [&] {
                const auto &events = watch_->events();
                for (std::size_t i = before; i < events.size() && !message; ++i) {
                    if (events[i].mapped && watch_->processOf(events[i].window) == pid)
                        message = events[i];
                }
                return message.has_value();
            },
            kStartTime);
        QVERIFY2(message, "the later start shows a window");
        QCOMPARE(message->title, std::string("Ardenvue"));
        QVERIFY2(took.elapsed() < kStartMs, qPrintable(QStringLiteral("shown after %1 ms").arg(took.elapsed())));

        const auto onTop = [&] {
            const auto stacking = watch_->stacking();
            return !stacking.empty() && stacking.back() == message->window;
        };
        QVERIFY2(watch_->waitUntil(onTop, 5s), "the window comes in front of the running copy's");
        QVERIFY2(watch_->waitUntil([&] { return watch_->activeWindow() == message->window; }, 5s), "and has the focus");
        // The user reads it and presses Enter, again if the window was not ready for it.
        for (int presses = 0; presses < 10 && second->state() == QProcess::Running; ++presses) {
            QVERIFY(harness::typeKeys(server_->display(), {"Return"}));
            second->waitForFinished(500);
        }
        QVERIFY2(endsWith(*second, 1, 1000), "Enter closes the window, and the later start ends with a failure");
        const QString said = QString::fromLocal8Bit(second->readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("ardenvue: process %1 (ardenvue) holds the lock %2, but nothing answered")
                                   .arg(running_->pid())
                                   .arg(runtimeEntry(".lock"))),
                 qPrintable(said));

        stopped.resume();

        QVERIFY2(!watch_->waitUntil([&] { return !running_->isRunning(); }, 1s), "the stopped copy runs on");
        const auto third = later();
        QVERIFY2(endsWith(*third, 0), "and answers again");
        QCOMPARE(mainWindowsShownSince(0, message->window), 1);
    }

    // No private place to be had (a home the user cannot write, and no
    // /run/user/<uid>): the start runs all the same, and the user who started
    // it from the menu is told why in a window beside the welcome window, not
    // only on standard error.
    void startThatCannotLookSaysWhy()
    {
        QVERIFY(chown(QFile::encodeName(home_).constData(), 0, 0) == 0);
        const auto restore = qScopeGuard([this] { giveTo(home_, *user_); });
        const auto first = later();
        QVERIFY(welcomeWindow());
        // The main window hides after its three seconds; the message stays.
        QVERIFY(watch_->waitForEvent(kMainTitle, false, 0, 30s));
        const auto shown = watch_->mapped(kMainTitle);
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(watch_->processOf(shown.front()), first->processId());
        QCOMPARE(first->state(), QProcess::Running);
        first->terminate();
        QVERIFY(first->waitForFinished(5000));
        const QString said = QString::fromLocal8Bit(first->readAllStandardError());
        QVERIFY2(said.contains("ardenvue: runs without looking for a running copy: cannot make " + home_ + "/.ardenvue-"),
                 qPrintable(said));
        QCOMPARE(entriesIn(home_), QStringList{});
    }

    // The same user starts with XDG_RUNTIME_DIR and without it (as under
    // su -l or sudo -u), with another value of it, or with TMPDIR relative
    // from two working folders: one copy, with /run/user/<uid> and without.
    // Qt says nothing about the runtime folder, and nothing appears in the
    // shared temporary folder or where the program was started.
    void everyEnvironmentFindsTheOneCopy_data()
    {
        QTest::addColumn<bool>("systemPlace");  // /run/user/<uid> made for the user
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("then");
        const QStringList set{"XDG_RUNTIME_DIR={runtime}"}, unset{"XDG_RUNTIME_DIR"};
        for (const bool present : {true, false}) {
            const char *where = present ? "/run/user/<uid> present" : "/run/user/<uid> absent";
            QTest::addRow("%s: XDG_RUNTIME_DIR set, then unset", where) << present << set << unset;
            QTest::addRow("%s: XDG_RUNTIME_DIR unset, then set", where) << present << unset << set;
            QTest::addRow("%s: XDG_RUNTIME_DIR set, then another value", where)
                << present << set << QStringList{"XDG_RUNTIME_DIR={runtime}/other"};
            QTest::addRow("%s: XDG_RUNTIME_DIR relative, from two folders", where)
                << present << QStringList{"XDG_RUNTIME_DIR=runtime"} << QStringList{"XDG_RUNTIME_DIR=runtime"};
        }
        QTest::newRow("TMPDIR relative, from two folders")
            << false << QStringList{"TMPDIR=tmp", "XDG_RUNTIME_DIR"} << QStringList{"TMPDIR=tmp", "XDG_RUNTIME_DIR"};
        QTest::newRow("XDG_RUNTIME_DIR too deep for a socket's name, then unset")
            << false << QStringList{"XDG_RUNTIME_DIR={runtime}/DEEP"} << unset;
    }
    void everyEnvironmentFindsTheOneCopy()
    {
        QFETCH(bool, systemPlace);
        QFETCH(QStringList, first);
        QFETCH(QStringList, then);
        if (systemPlace) {
            if (!QFileInfo(QFileInfo(systemPlace_).path()).isDir())
                QSKIP("this machine has no /run/user");
            QVERIFY(QDir().mkdir(systemPlace_) && giveTo(systemPlace_, *user_));
            QVERIFY(chmod(QFile::encodeName(systemPlace_).constData(), 0700) == 0);
        }
        const QString deep = runtime_->filePath(QString(100, 'd'));
        for (const QString &folder : {runtime_->filePath("other"), deep}) {
            QVERIFY(QDir().mkpath(folder) && giveTo(folder, *user_));
            QVERIFY(chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        }
        first.replaceInStrings("DEEP", QString(100, 'd'));
        // A temporary folder anyone may write into, and two working folders.
        const QString shared = runtime_->filePath("shared");
        QVERIFY(QDir().mkpath(shared) && chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        for (const char *work : {"work1", "work2"}) {
            QVERIFY(QDir().mkpath(runtime_->filePath(work)) && giveTo(runtime_->filePath(work), *user_));
            // What a relative TMPDIR names from there.
            QVERIFY(QDir().mkpath(runtime_->filePath(work) + "/tmp"));
            QVERIFY(chmod(QFile::encodeName(runtime_->filePath(work) + "/tmp").constData(), 01777) == 0);
        }
        const QStringList sharedTemporary{"TMPDIR=" + shared};

        const auto one = later(sharedTemporary + first, {}, runtime_->filePath("work1"));
        const WindowId welcome = welcomeWindow();
        QVERIFY(welcome);
        QVERIFY(closeWelcomeWindow(welcome));
        const std::size_t before = watch_->events().size();
        const auto two = later(sharedTemporary + then, {}, runtime_->filePath("work2"));
        QVERIFY2(endsWith(*two, 0), "the later start hands over");
        QVERIFY(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime));
        QCOMPARE(mainWindowsShownSince(0), 1);
        QCOMPARE(one->state(), QProcess::Running);

        const QStringList inHome = QDir(home_).entryList({".ardenvue-*"}, QDir::AllEntries | QDir::Hidden);
        QCOMPARE(inHome.size(), systemPlace ? 0 : 1);
        QCOMPARE(place(), systemPlace ? systemPlace_ : home_ + "/" + inHome.value(0));
        QVERIFY2(!runtimeEntry(".lock").isEmpty() && !runtimeEntry(".socket").isEmpty(), qPrintable(place()));
        QCOMPARE(entriesIn(shared), QStringList{});
        for (const char *work : {"work1", "work2"}) {
            QCOMPARE(entriesIn(runtime_->filePath(work)), QStringList{"tmp"});
            QCOMPARE(entriesIn(runtime_->filePath(work) + "/tmp"), QStringList{});
        }
        one->terminate();
        QVERIFY(one->waitForFinished(5000));
        for (QProcess *start : {one.get(), two.get()}) {
            const QString said = QString::fromLocal8Bit(start->readAllStandardError());
            QVERIFY2(!said.contains("XDG_RUNTIME_DIR") && !said.contains("runs without"), qPrintable(said));
        }
    }

    // The user clearing the place, or a clean-up job, while the copy runs:
    // within moments it has its lock and socket again, and the next start
    // reaches it.
    void runningCopyLosesItsFiles_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("the lock removed") << QStringList{".lock"};
        QTest::newRow("the socket removed") << QStringList{".socket"};
        QTest::newRow("both removed") << QStringList{".lock", ".socket"};
    }
    void runningCopyLosesItsFiles()
    {
        QFETCH(QStringList, removed);
        QVERIFY(startedAndWelcomed());
        for (const QString &suffix : removed) {
            const QString entry = runtimeEntry(qPrintable(suffix));
            QVERIFY2(QFile::remove(entry), qPrintable(entry));
        }
        const std::size_t before = watch_->events().size();
        QElapsedTimer took;
        took.start();
        const auto second = later();
        QVERIFY2(endsWith(*second, 0), "the later start hands over");
        QVERIFY2(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime),
                 "the running copy shows its welcome window");
        QVERIFY2(took.elapsed() < kStartMs, qPrintable(QStringLiteral("after %1 ms").arg(took.elapsed())));
        QCOMPARE(mainWindowsShownSince(0), 1);
        QVERIFY(running_->isRunning());
        QVERIFY(!runtimeEntry(".lock").isEmpty() && !runtimeEntry(".socket").isEmpty());
    }

    // A process of another user that may reach the socket is not served; the
    // user's own later start still is.
    void callerOfAnotherUserIsRefused()
    {
        QVERIFY(startedAndWelcomed());
        const std::size_t before = watch_->events().size();
        // This test's process runs as root: another user, and one the socket's modes do not stop.
        SocketClient stranger(runtimeEntry(".socket"));
        QVERIFY(stranger.connected() && stranger.say("welcome\n"));
        QVERIFY2(watch_->waitUntil([&] { return stranger.hungUp(); }, 5s), "hung up on");
        QCOMPARE(stranger.received(), QByteArray());
        const auto second = later();
        QVERIFY2(endsWith(*second, 0), "the user's own start hands over");
        QVERIFY(watch_->waitForEvent(kWelcomeTitle, true, before, kStartTime));
        const auto &events = watch_->events();
        const auto welcomes = std::count_if(events.begin() + qsizetype(before), events.end(),
                                            [](const auto &e) { return e.mapped && e.title == kWelcomeTitle; });
        QCOMPARE(welcomes, 1);
    }
};

QTEST_GUILESS_MAIN(OneCopyTest)
#include "one_copy_test.moc"

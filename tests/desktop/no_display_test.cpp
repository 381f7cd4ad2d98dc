// The program started where it has no display, or one that does not answer:
// one line that says what to do, and a plain failing exit, not Qt's abort nor
// a start that waits for ever.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_check.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A socket that takes connections and answers none, as a stopped display
// server's does; the first one answered, where it is told to, as a display
// that stops answering once the program has checked it would.
class SilentDisplay {
public:
    // An X display's: named in the abstract namespace, which libxcb tries first
    // for ":N", so that nothing is left in /tmp/.X11-unix.
    static std::unique_ptr<SilentDisplay> x(bool answersTheFirst)
    {
        for (int number = 7000 + getpid() % 1000, tries = 0; tries < 1000; ++number, ++tries) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            auto display = std::unique_ptr<SilentDisplay>(new SilentDisplay);
            const QByteArray name = '\0' + QByteArray("/tmp/.X11-unix/X") + QByteArray::number(number);
            if (display->bindTo(name)) {
                display->name_ = QStringLiteral(":%1").arg(number);
                if (answersTheFirst)
                    display->answerer_ = std::thread([fd = display->fd_, done = &display->done_] { acceptX(fd, *done); });
                return display;
            }
        }
        return nullptr;
    }

    // A Wayland display's, in the runtime folder.
    static std::unique_ptr<SilentDisplay> wayland(const QString &runtime, const QString &name)
    {
        auto display = std::unique_ptr<SilentDisplay>(new SilentDisplay);
        display->name_ = name;
        return display->bindTo(QFile::encodeName(runtime + '/' + name)) ? std::move(display) : nullptr;
    }

    ~SilentDisplay()
    {
        done_ = true;
        if (answerer_.joinable())
            answerer_.join();
        if (fd_ >= 0)
            close(fd_);
    }

    const QString &name() const { return name_; }

private:
    SilentDisplay() = default;

    bool bindTo(const QByteArray &path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof(address.sun_path)));
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
        return fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr *>(&address), size) == 0 && listen(fd_, 16) == 0;
    }

    // Accepts the first client's set-up with the least libxcb takes (no
    // screens, no formats), then takes no more connections.
    static void acceptX(int listening, const std::atomic<bool> &done)
    {
        pollfd incoming{listening, POLLIN, 0};
        while (!done && poll(&incoming, 1, 50) == 0) {
        }
        const int client = done ? -1 : accept(listening, nullptr, nullptr);
        if (client < 0)
            return;
        unsigned char request[12];
        if (recv(client, request, sizeof(request), MSG_WAITALL) == sizeof(request) && request[0] == 'l') {
            const auto padded = [](int n) { return (n + 3) & ~3; };
            std::vector<char> authorization(
                std::size_t(padded(qFromLittleEndian<quint16>(request + 6)) + padded(qFromLittleEndian<quint16>(request + 8))));
            if (authorization.empty() || recv(client, authorization.data(), authorization.size(), MSG_WAITALL) > 0) {
                unsigned char reply[40] = {1};
                qToLittleEndian<quint16>(11, reply + 2);          // protocol 11.0
                qToLittleEndian<quint16>(8, reply + 6);           // what follows, in fours
                qToLittleEndian<quint32>(0x001fffff, reply + 16); // resource id mask
                qToLittleEndian<quint16>(0xffff, reply + 26);     // longest request
                send(client, reply, sizeof(reply), MSG_NOSIGNAL);
            }
        }
        // The program's check lets go of it at once.
        pollfd gone{client, POLLIN, 0};
        while (!done && poll(&gone, 1, 50) == 0) {
        }
        close(client);
    }

    int fd_ = -1;
    QString name_;
    std::atomic<bool> done_{false};
    std::thread answerer_;
};

} // namespace

class NoDisplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("environment");  // NAME={display} for the fake's name
        QTest::addColumn<QString>("fake");             // a display that takes connections: "X", "X once", "Wayland"
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("withinMs");             // the program's own deadline
        const QString noAnswer = QStringLiteral("does not answer within %1 seconds").arg(desktop::kDisplayAnswerMs / 1000);
        QTest::newRow("no DISPLAY and no WAYLAND_DISPLAY")
            << QStringList{} << "" << "neither DISPLAY nor WAYLAND_DISPLAY is set" << 0;
        QTest::newRow("a DISPLAY no X server answers")
            << QStringList{"DISPLAY=:8731"} << "" << "the X display \":8731\" does not answer" << 0;
        QTest::newRow("a WAYLAND_DISPLAY no compositor answers")
            << QStringList{"WAYLAND_DISPLAY=wayland-8731"} << "" << "the Wayland display \"wayland-8731\" does not answer" << 0;
        QTest::newRow("X11 asked for outright with no X server")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:8731"} << "" << "the X display \":8731\" does not answer" << 0;
        QTest::newRow("an X server that takes connections and never answers, as a stopped one")
            << QStringList{"DISPLAY={display}"} << "X" << "the X display \"{display}\" " + noAnswer
            << desktop::kDisplayAnswerMs;
        // The check passes; Qt's own connection then waits, and is looked after.
        QTest::newRow("an X server that stops answering after the program's check")
            << QStringList{"DISPLAY={display}"} << "X once" << "the X display \"{display}\" " + noAnswer
            << 2 * desktop::kDisplayAnswerMs;
        QTest::newRow("a compositor that takes connections and never answers")
            << QStringList{"WAYLAND_DISPLAY={display}"} << "Wayland"
            << "the Wayland display \"{display}\" " + noAnswer << desktop::kDisplayAnswerMs;
    }
    void endsWithOneLine()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, fake);
        QFETCH(QString, reason);
        QFETCH(int, withinMs);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        std::unique_ptr<SilentDisplay> display;
        if (fake == "X" || fake == "X once")
            display = SilentDisplay::x(fake == "X once");
        else if (fake == "Wayland")
            display = SilentDisplay::wayland(runtime.path(), "wayland-silent");
        QVERIFY(fake.isEmpty() || display);
        if (display) {
            environment.replaceInStrings("{display}", display->name());
            reason.replace("{display}", display->name());
        }
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            variables.remove(QString::fromLatin1(name));
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const QString &variable : environment)
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));

        QProcess program;
        program.setProcessEnvironment(variables);
        QElapsedTimer took;
        took.start();
        program.start(QStringLiteral(ARDENVUE_PROGRAM), {});
        // Generous beyond the program's own deadline, for a busy machine.
        const bool ended = program.waitForFinished(withinMs + 20000);
        const qint64 ms = took.elapsed();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the start ends by itself");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.startsWith("ardenvue: no display to show its windows on (" + reason + ")"), qPrintable(said));
        // Advice the user can follow where they sit, not a display nobody sees.
        QVERIFY2(said.endsWith("); start " ARDENVUE_PROGRAM " in your desktop session\n"), qPrintable(said));
        QVERIFY2(!said.contains("xvfb", Qt::CaseInsensitive), qPrintable(said));
        QVERIFY(program.readAllStandardOutput().isEmpty());
        // Given up on neither before the deadline, nor long after it.
        if (withinMs > 0)
            QVERIFY2(ms >= desktop::kDisplayAnswerMs - 100 && ms < withinMs + 10000,
                     qPrintable(QStringLiteral("ended after %1 ms").arg(ms)));
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"

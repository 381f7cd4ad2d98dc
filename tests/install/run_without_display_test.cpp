// `make run` where there is no display to show the windows on: it stops
// before building anything, with the program's own line and the same reason
// the program gives.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace {

// Puts the program and `make run` through the same prepared environment and compares the reason
// each one prints. A row's settings are laid over a cleaned copy of the system environment, so
// nothing of the desktop running the test decides the outcome. runIn reduces a run to an exit code
// and one line, and reasonIn cuts the bracketed reason out of that line. A listening socket stands
// in the temporary runtime folder for every row, though a single row names it.
struct Said {
    int exitCode = -1;
    QString line;  // standard output, the first line
};

Said runIn(const QProcessEnvironment &environment, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Also false when the program could not be started. After a kill, the second wait lets the
    // process end before QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + " did not finish"};
    }
    // Standard error is appended after standard output, so the line comes from standard error when
    // standard output is empty. A crash gives -1, which neither passes for the expected 1 nor for
    // success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()).section(u'\n', 0, 0)};
}

QString reasonIn(const QString &line)
{
    // A line of another form captures nothing and gives an empty string, which equals no row's
    // reason.
    return QRegularExpression(QStringLiteral("^ardenvue: no display to show its windows on \\((.*)\\); ")).match(line).captured(1);
}

// A Wayland compositor's socket that listens, with nobody behind it.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString &path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The name has to be shorter than sun_path, so that the zeroed address keeps a terminating
        // null after it.
        if (fd_ < 0 || name.size() >= qsizetype(sizeof(address.sun_path)))
            return;
        std::memcpy(address.sun_path, name.constData(), name.size());
        // A client can connect without anyone calling accept, because the kernel queues the
        // connection.
        listening_ = bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && listen(fd_, 1) == 0;
    }
    ~ListeningSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

} // namespace

class RunWithoutDisplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheDisplayAsTheProgramDoes_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a DISPLAY no X server answers")
            << QStringList{"DISPLAY=:8731"} << "the X display \":8731\" does not answer";
        QTest::newRow("a listening Wayland socket beside it: the X display decides")
            << QStringList{"DISPLAY=:8731", "WAYLAND_DISPLAY=wayland-listening"}
            << "the X display \":8731\" does not answer";
        QTest::newRow("no DISPLAY and no WAYLAND_DISPLAY")
            << QStringList{} << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        QTest::newRow("a WAYLAND_DISPLAY no compositor answers")
            << QStringList{"WAYLAND_DISPLAY=wayland-8731"} << "the Wayland display \"wayland-8731\" does not answer";
        QTest::newRow("X11 asked for outright, without a DISPLAY")
            << QStringList{"QT_QPA_PLATFORM=xcb"} << "DISPLAY is not set";
    }
    void namesTheDisplayAsTheProgramDoes()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // Declared after the folder, so the descriptor is closed before the folder and the socket
        // file in it are removed.
        const ListeningSocket compositor(runtime.filePath("wayland-listening"));
        QVERIFY(compositor.listening());
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // A make above this test would hand its job server down otherwise.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "MAKEFLAGS", "MFLAGS", "MAKELEVEL"})
            variables.remove(QString::fromLatin1(name));
        // A relative WAYLAND_DISPLAY is looked up in this folder, which is how "wayland-listening"
        // reaches the socket above.
        variables.insert("XDG_RUNTIME_DIR", runtime.path());
        // Splits at the first equals sign and keeps later ones in the value: "DISPLAY=:8731" sets
        // DISPLAY to ":8731".
        for (const QString &variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));

        const Said program = runIn(variables, ARDENVUE_PROGRAM, {});
        QCOMPARE(program.exitCode, 1);
        QCOMPARE(reasonIn(program.line), reason);

        QTemporaryDir build;
        QVERIFY(build.isValid());
        // With -s make neither echoes its commands nor announces the directory it enters, either
        // of which could take the place of the first line. The fresh BUILD_DIR makes anything
        // built show up in the check at the end.
        const Said make = runIn(variables, "make", {"-s", "-C", ARDENVUE_SOURCE_DIR, "run", "BUILD_DIR=" + build.path()});
        QVERIFY2(make.exitCode != 0, qPrintable(make.line));
        QCOMPARE(reasonIn(make.line), reason);
        QVERIFY2(make.line.endsWith("); start make run in your desktop session"), qPrintable(make.line));
        QVERIFY2(QDir(build.path()).isEmpty(), "make run built something without a display");
    }
};

QTEST_GUILESS_MAIN(RunWithoutDisplayTest)
#include "run_without_display_test.moc"

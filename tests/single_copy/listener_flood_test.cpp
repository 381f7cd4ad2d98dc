// A runaway script of the user's own floods the running copy's socket with
// connections: the running copy goes on serving its user. A later start still
// hands over in time, a break due meanwhile comes on time, and the copy keeps
// no more callers than its bound, during the flood and after it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using single_copy::RunningCopy;
using single_copy::WelcomeListener;

namespace {

constexpr char kKey[] = "x9";

// Files this process has open: the running copy holds one for each caller it keeps.
int openFiles()
{
    return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Connects to the socket and does what it is told, again and again, as fast
// as it can, on a thread of its own, for as long as it is told: a running
// copy that does not keep up must not make it go on for ever.
class Flood {
public:
    Flood(const QString &path, QByteArray says, int ms)
        : path_(QFile::encodeName(path)), says_(std::move(says)), end_(ms)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Flood()
    {
        done_ = true;
        thread_.join();
    }
    long connections() const { return connections_; }

private:
    void run()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.constData(), sizeof(address.sun_path) - 1);
        while (!done_ && !end_.hasExpired()) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // A full queue makes it wait, as a script's connect would; not past the end.
            const timeval patience{0, 100000};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
                ++connections_;
                if (!says_.isEmpty())
                    send(fd, says_.constData(), std::size_t(says_.size()), MSG_NOSIGNAL);
            }
            close(fd);
        }
    }

    QByteArray path_;
    QByteArray says_;
    QDeadlineTimer end_;
    std::atomic<bool> done_{false};
    std::atomic<long> connections_{0};
    std::thread thread_;
};

} // namespace

class ListenerFloodTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runningCopyServesItsUserThroughAFlood_data()
    {
        QTest::addColumn<QByteArray>("says");  // on each connection, before it closes
        QTest::addColumn<int>("floodMs");
        QTest::newRow("connections closed at once, for ten seconds") << QByteArray() << 10000;
        QTest::newRow("connections that close after half a request") << QByteArray("welc") << 3000;
    }
    void runningCopyServesItsUserThroughAFlood()
    {
        QFETCH(QByteArray, says);
        QFETCH(int, floodMs);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const single_copy::PrivatePlace place{folder.path(), {}};
        RunningCopy running(place, kKey);
        QCOMPARE(running.start(), RunningCopy::Start::First);
        RunningCopy laterStart(place, kKey);
        const int before = openFiles();

        auto flood = std::make_unique<Flood>(folder.filePath(QStringLiteral("ardenvue-%1.socket").arg(kKey)), says, floodMs);
        QElapsedTimer since;
        since.start();
        // A break due a while into the flood, timed as the cycle's are.
        constexpr int kBreakDueMs = 1500;
        qint64 breakCameMs = -1;
        QTimer::singleShot(kBreakDueMs, Qt::PreciseTimer, this, [&] { breakCameMs = since.elapsed(); });
        // A later start, as another process would make it, after the break.
        std::future<RunningCopy::Start> later;
        qint64 laterStartedMs = -1, laterEndedMs = -1;
        int mostHeld = 0;
        while (since.elapsed() < floodMs || (later.valid() && laterEndedMs < 0)) {
            QTest::qWait(20);
            // Besides the callers: the flood's connection and the later start's, one each at most.
            mostHeld = std::max(mostHeld, openFiles() - before - 2);
            if (!later.valid() && since.elapsed() > kBreakDueMs + 500) {
                laterStartedMs = since.elapsed();
                later = std::async(std::launch::async, [&laterStart] { return laterStart.start(); });
            }
            if (later.valid() && laterEndedMs < 0 && later.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                laterEndedMs = since.elapsed();
        }
        const long connections = flood->connections();
        flood.reset();
        QVERIFY2(connections > 1000, qPrintable(QStringLiteral("only %1 connections: no flood").arg(connections)));

        QVERIFY2(breakCameMs >= 0 && breakCameMs - kBreakDueMs < 1000,
                 qPrintable(QStringLiteral("the break came %1 ms late").arg(breakCameMs - kBreakDueMs)));
        QCOMPARE(later.get(), RunningCopy::Start::HandedOver);
        QVERIFY2(laterEndedMs - laterStartedMs < RunningCopy::kHandOverMs,
                 qPrintable(QStringLiteral("the later start took %1 ms").arg(laterEndedMs - laterStartedMs)));
        QVERIFY2(mostHeld <= WelcomeListener::kMostCallers,
                 qPrintable(QStringLiteral("%1 callers held during the flood").arg(mostHeld)));
        // What the flood left goes within the caller's time.
        QTRY_VERIFY_WITH_TIMEOUT(openFiles() == before, WelcomeListener::kCallerTimeMs + 2000);
        qInfo("%ld connections in %d ms; the break %lld ms late; the later start took %lld ms", connections, floodMs,
              breakCameMs - kBreakDueMs, laterEndedMs - laterStartedMs);
    }
};

QTEST_GUILESS_MAIN(ListenerFloodTest)
#include "listener_flood_test.moc"

// The running copy's socket under the clients it may meet: a later start that
// asks, and clients that say nothing, dribble, say too much or crowd in.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "planted_entry.h"
#include "socket_client.h"
#include "welcome_listener.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <vector>

using single_copy::WelcomeListener;

class WelcomeListenerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString path_;

    // Files this process has open: the listener holds one for each caller it keeps.
    static int openFiles()
    {
        return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    }

    // Waits, as the running copy's event loop runs, until the client is hung up on.
    static bool hungUpWithin(SocketClient &client, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (!client.hungUp() && waited.elapsed() < ms)
            QTest::qWait(10);
        return client.hungUp();
    }

    // A later start's request, answered while the event loop runs.
    bool answersAWelcomeRequest(int ms = 1000)
    {
        SocketClient later(path_);
        return later.connected() && later.say("welcome\n") && hungUpWithin(later, ms) && later.received() == "done\n";
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(folder_.isValid());
        path_ = folder_.filePath("ardenvue-x9.socket");
    }

    void cleanup()
    {
        QFile::remove(path_);
    }

    void aWelcomeRequestIsAnsweredAndPassedOn()
    {
        auto listener = std::make_unique<WelcomeListener>(path_);
        QSignalSpy asked(listener.get(), &WelcomeListener::welcomeAsked);
        listener->listen();
        QVERIFY(listener->isListening());
        QVERIFY(answersAWelcomeRequest());
        QCOMPARE(asked.count(), 1);
        QVERIFY(answersAWelcomeRequest());
        QCOMPARE(asked.count(), 2);

        listener.reset();
        QVERIFY2(!QFileInfo::exists(path_), "the socket goes with the running copy");
    }

    // Each client is let go of, within moments and without an answer; the
    // listener goes on answering.
    void clientThatDoesNotAskIsLetGo_data()
    {
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<bool>("dribbles");  // a byte at a time, each a fifth of the caller's time apart
        QTest::addColumn<bool>("atOnce");    // hung up on at once, rather than after the caller's time
        QTest::addColumn<int>("callerTimeMs");
        const int shortTimeMs = 500;
        QTest::newRow("says nothing, the real caller's time")
            << QByteArray() << false << false << WelcomeListener::kCallerTimeMs;
        QTest::newRow("says nothing") << QByteArray() << false << false << shortTimeMs;
        QTest::newRow("dribbles a request a byte at a time, slower than allowed")
            << QByteArray("welcome\n") << true << false << shortTimeMs;
        QTest::newRow("half a request") << QByteArray("welc") << false << false << shortTimeMs;
        QTest::newRow("a line longer than any request, no end")
            << QByteArray(100, 'w') << false << true << WelcomeListener::kCallerTimeMs;
        QTest::newRow("another line") << QByteArray("hello\n") << false << true << WelcomeListener::kCallerTimeMs;
        QTest::newRow("the request without its line end, then more")
            << QByteArray("welcome more") << false << false << shortTimeMs;
    }
    void clientThatDoesNotAskIsLetGo()
    {
        QFETCH(QByteArray, says);
        QFETCH(bool, dribbles);
        QFETCH(bool, atOnce);
        QFETCH(int, callerTimeMs);
        WelcomeListener listener(path_, callerTimeMs);
        QSignalSpy asked(&listener, &WelcomeListener::welcomeAsked);
        listener.listen();

        SocketClient client(path_);
        QVERIFY(client.connected());
        QElapsedTimer since;
        since.start();
        if (!dribbles) {
            QVERIFY(says.isEmpty() || client.say(says));
        } else {
            for (qsizetype i = 0; i < says.size() && !client.hungUp(); ++i) {
                client.say(says.mid(i, 1));
                QTest::qWait(callerTimeMs / 5);
            }
        }
        QVERIFY2(hungUpWithin(client, callerTimeMs + 2000), "the listener hangs up");
        const qint64 ms = since.elapsed();
        const QString after = QStringLiteral("after %1 ms").arg(ms);
        if (atOnce)
            QVERIFY2(ms < callerTimeMs / 2, qPrintable(after));
        else
            QVERIFY2(ms >= callerTimeMs - callerTimeMs / 20 && ms < callerTimeMs + 1000, qPrintable(after));
        QCOMPARE(client.received(), QByteArray());
        QCOMPARE(asked.count(), 0);
        QVERIFY(answersAWelcomeRequest());
    }

    // Clients that hold their connections crowd in; a later start is still
    // answered at once, and the listener holds no more than a handful.
    void requestIsAnsweredWhileManyHoldTheirConnections()
    {
        WelcomeListener listener(path_);
        listener.listen();
        std::vector<std::unique_ptr<SocketClient>> holders;
        for (int i = 0; i < 200; ++i) {
            holders.push_back(std::make_unique<SocketClient>(path_));
            QVERIFY(holders.back()->connected());
            if (i % 20 == 0)
                QTest::qWait(1);
        }
        QTest::qWait(50);
        const auto stillHeld = std::count_if(holders.begin(), holders.end(), [](auto &h) { return !h->hungUp(); });
        QVERIFY2(stillHeld <= WelcomeListener::kMostCallers,
                 qPrintable(QStringLiteral("%1 connections held").arg(stillHeld)));
        QElapsedTimer since;
        since.start();
        QVERIFY(answersAWelcomeRequest());
        QVERIFY2(since.elapsed() < 1000, qPrintable(QStringLiteral("answered after %1 ms").arg(since.elapsed())));
        QVERIFY(listener.isListening());
    }

    // Callers queued while the event loop was busy elsewhere: each turn of the
    // loop takes only a few of them, the listener keeps no more than a
    // handful, and in the end it has taken them all.
    void queuedCallersAreTakenAFewAtATurn_data()
    {
        QTest::addColumn<QByteArray>("says");  // before it is taken
        QTest::newRow("callers that hold their connections") << QByteArray();
        QTest::newRow("callers with half a request") << QByteArray("wel");
    }
    void queuedCallersAreTakenAFewAtATurn()
    {
        QFETCH(QByteArray, says);
        constexpr int kQueued = 200;
        WelcomeListener listener(path_);
        listener.listen();
        std::vector<std::unique_ptr<SocketClient>> callers;
        const int before = openFiles();
        for (int i = 0; i < kQueued; ++i) {
            callers.push_back(std::make_unique<SocketClient>(path_));
            QVERIFY(callers.back()->connected() && (says.isEmpty() || callers.back()->say(says)));
        }
        const auto letGo = [&] { return std::count_if(callers.begin(), callers.end(), [](auto &c) { return c->hungUp(); }); };
        // Taken and kept: each on a file of its own, beside the callers' own.
        const auto held = [&] { return openFiles() - before - kQueued; };

        QCoreApplication::processEvents();  // one turn
        const qsizetype taken = letGo() + held();
        QVERIFY2(taken > 0 && taken <= WelcomeListener::kMostTakenPerTurn,
                 qPrintable(QStringLiteral("%1 callers taken in one turn").arg(taken)));
        QVERIFY2(held() <= WelcomeListener::kMostCallers, qPrintable(QStringLiteral("%1 kept").arg(held())));
        QTRY_VERIFY_WITH_TIMEOUT(letGo() + held() == kQueued, 5000);
        QVERIFY2(held() <= WelcomeListener::kMostCallers, qPrintable(QStringLiteral("%1 kept").arg(held())));
        QVERIFY(answersAWelcomeRequest());
    }

    // A later start that has connected but not yet asked keeps its place
    // while a flood's connections come and go behind it: they cost it
    // nothing, and it is answered.
    void callerStillToAskOutlastsConnectionsThatEnd()
    {
        WelcomeListener listener(path_);
        QSignalSpy asked(&listener, &WelcomeListener::welcomeAsked);
        listener.listen();
        SocketClient later(path_);
        QVERIFY(later.connected());
        QCoreApplication::processEvents();  // taken, still to ask
        const int before = openFiles();
        for (int i = 0; i < 200; ++i)
            QVERIFY(SocketClient(path_).connected());
        for (int turn = 0; turn < 200 / WelcomeListener::kMostTakenPerTurn + 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(openFiles(), before);  // nothing of theirs kept
        QVERIFY(!later.hungUp());
        QVERIFY(later.say("welcome\n") && hungUpWithin(later, 1000));
        QCOMPARE(later.received(), QByteArray("done\n"));
        QCOMPARE(asked.count(), 1);
    }

    void whateverStandsAtItsPathIsCleared_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : plantableKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void whateverStandsAtItsPathIsCleared()
    {
        QFETCH(QString, kind);
        if (!canPlant(kind))
            QSKIP("a device node needs root");
        QVERIFY(plantEntry(path_, kind));
        WelcomeListener listener(path_);
        listener.listen();
        QVERIFY(listener.isListening());
        QVERIFY(answersAWelcomeRequest());
    }

    // A process of another user that may reach the socket, as where the user
    // has loosened its folder's modes, is hung up on without an answer.
    void callerOfAnotherUserIsRefused()
    {
        if (geteuid() != 0)
            QSKIP("only root can call as another user");
        WelcomeListener listener(path_);
        QSignalSpy asked(&listener, &WelcomeListener::welcomeAsked);
        listener.listen();
        QVERIFY(chmod(QFile::encodeName(folder_.path()).constData(), 0755) == 0
                && chmod(QFile::encodeName(path_).constData(), 0666) == 0);
        // The caller tells through a pipe: whether it connected and asked, and was hung up on without an answer.
        int told[2];
        QVERIFY(pipe2(told, O_CLOEXEC | O_NONBLOCK) == 0);
        const pid_t caller = fork();
        if (caller == 0) {
            constexpr uid_t kNobody = 65534;
            char result = 'u';
            if (setresgid(kNobody, kNobody, kNobody) == 0 && setresuid(kNobody, kNobody, kNobody) == 0) {
                SocketClient stranger(path_);
                result = 'c';
                if (stranger.connected() && stranger.say("welcome\n")) {
                    for (int waited = 0; waited < 5000 && !stranger.hungUp(); waited += 10)
                        usleep(10000);
                    result = !stranger.hungUp() ? 'w' : stranger.received().isEmpty() ? 'r' : 'a';
                }
            }
            _exit(write(told[1], &result, 1) == 1 ? 0 : 1);
        }
        QVERIFY(caller > 0);
        close(told[1]);
        char result = 0;
        // Read once: QTRY evaluates its condition again after it holds.
        QTRY_VERIFY_WITH_TIMEOUT(result != 0 || read(told[0], &result, 1) == 1, 10000);
        close(told[0]);
        waitpid(caller, nullptr, 0);
        // 'r': refused, hung up on without an answer.
        QCOMPARE(result, 'r');
        QCOMPARE(asked.count(), 0);
        QVERIFY(answersAWelcomeRequest());
        QCOMPARE(asked.count(), 1);
    }

    // Listening can fail (here: its folder is missing); it tries again later.
    void listensOnceItCan()
    {
        const QString later = folder_.filePath("not yet/ardenvue-x9.socket");
        WelcomeListener listener(later);
        listener.listen();
        QVERIFY(!listener.isListening());
        QVERIFY(QDir().mkpath(folder_.filePath("not yet")));
        QTRY_VERIFY_WITH_TIMEOUT(listener.isListening(), 3000);
        path_ = later;
        QVERIFY(answersAWelcomeRequest());
    }
};

QTEST_GUILESS_MAIN(WelcomeListenerTest)
#include "welcome_listener_test.moc"

// One running copy per folder and session, whatever stands in the folder: a
// later start reaches the running copy, becomes it when it has gone, and tells
// when a running copy does not answer; nothing in the folder makes it wait.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_listener.h"
#include "planted_entry.h"
#include "running_copy.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <sys/file.h>

using desktop::RunningCopy;
using Start = RunningCopy::Start;
Q_DECLARE_METATYPE(Start)

namespace {

constexpr char kKey[] = "x9";

// Holds the lock as a running copy would, from another open of its file.
class HeldLock {
public:
    explicit HeldLock(const QString &path)
        : fd_(open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        const QByteArray self = QByteArray::number(getpid()) + '\n';
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0
            && write(fd_, self.constData(), self.size()) == self.size();
    }
    ~HeldLock()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

} // namespace

class RunningCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

    desktop::RuntimeFolder runtime() const { return {folder_->path(), {}}; }
    QString lockPath() const { return folder_->filePath(QStringLiteral("ardenvue-%1.lock").arg(kKey)); }
    QString socketPath() const { return folder_->filePath(QStringLiteral("ardenvue-%1.socket").arg(kKey)); }

    // A later start, as another process would make it, while this one's event
    // loop goes on; how it ended and how long it took.
    static Start startBeside(RunningCopy &later, qint64 *ms = nullptr)
    {
        QElapsedTimer took;
        took.start();
        auto started = std::async(std::launch::async, [&later] { return later.start(); });
        while (started.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(5);
        if (ms)
            *ms = took.elapsed();
        return started.get();
    }

    // The running copy in this folder answers a later start.
    bool answersALaterStart(RunningCopy &running)
    {
        QSignalSpy asked(&running, &RunningCopy::welcomeWindowAsked);
        RunningCopy later(runtime(), kKey);
        return startBeside(later) == Start::HandedOver && asked.count() == 1;
    }

private Q_SLOTS:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void laterStartsHandOverToTheFirst()
    {
        RunningCopy first(runtime(), kKey);
        QCOMPARE(first.start(), Start::First);
        QVERIFY(answersALaterStart(first));
        QVERIFY(answersALaterStart(first));
    }

    void anotherSessionHasACopyOfItsOwn()
    {
        RunningCopy first(runtime(), kKey);
        QCOMPARE(first.start(), Start::First);
        RunningCopy other(runtime(), "x10");
        QCOMPARE(other.start(), Start::First);
    }

    void startAfterTheRunningCopyEnded()
    {
        auto first = std::make_unique<RunningCopy>(runtime(), kKey);
        QCOMPARE(first->start(), Start::First);
        first.reset();
        RunningCopy next(runtime(), kKey);
        QCOMPARE(next.start(), Start::First);
        QVERIFY(answersALaterStart(next));
    }

    // Left there by a copy that crashed, by a mistake or by a prank: the start
    // becomes the running copy at once, and later starts find it.
    void whateverStandsAtItsFilesStopsNoStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char *file : {"lock", "socket"}) {
            for (const QString &kind : plantableKinds())
                QTest::addRow("%s at the %s", qPrintable(kind), file) << QString(file) << kind;
        }
    }
    void whateverStandsAtItsFilesStopsNoStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        if (!canPlant(kind))
            QSKIP("a device node needs root");
        // What a copy killed at once leaves: its lock file and its socket.
        QVERIFY(plantEntry(lockPath(), "names a live process"));
        QVERIFY(plantEntry(socketPath(), "dead socket"));
        QVERIFY(plantEntry(file == "lock" ? lockPath() : socketPath(), kind));

        RunningCopy start(runtime(), kKey);
        QElapsedTimer took;
        took.start();
        QCOMPARE(start.start(), Start::First);
        QVERIFY2(took.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(took.elapsed())));
        QVERIFY(answersALaterStart(start));
    }

    // A lock held by a running copy that does not answer: the later start
    // gives up within its time and says why, naming the process.
    void runningCopyThatDoesNotAnswer_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::newRow("no socket") << "none";
        QTest::newRow("a socket nobody listens on") << "dead";
        QTest::newRow("a socket that never answers") << "silent";
        QTest::newRow("a socket of another user that answers") << "stranger";
    }
    void runningCopyThatDoesNotAnswer()
    {
        QFETCH(QString, listener);
        const HeldLock lock(lockPath());
        QVERIFY(lock.held());
        int silent = -1;
        std::unique_ptr<StrangerListener> stranger;
        if (listener == "dead") {
            QVERIFY(plantEntry(socketPath(), "dead socket"));
        } else if (listener == "silent") {
            silent = fake::boundSocket(socketPath());
            QVERIFY(silent >= 0 && ::listen(silent, 4) == 0);
        } else if (listener == "stranger") {
            if (geteuid() != 0)
                QSKIP("only root can listen as another user");
            stranger = std::make_unique<StrangerListener>(socketPath());
            QVERIFY(stranger->listening());
        }

        RunningCopy later(runtime(), kKey);
        qint64 ms = 0;
        QCOMPARE(startBeside(later, &ms), Start::NoAnswer);
        if (silent >= 0)
            close(silent);
        QVERIFY2(ms >= RunningCopy::kHandOverMs - 100 && ms < RunningCopy::kHandOverMs + 1500,
                 qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
        const RunningCopy::NoAnswerMessage message = later.noAnswerMessage();
        const QString process = QStringLiteral("(process %1)").arg(getpid());
        QVERIFY2(message.line.startsWith("ardenvue: ") && message.line.contains(process)
                     && message.line.contains(socketPath()) && !message.line.contains('\n'),
                 qPrintable(message.line));
        QVERIFY2(message.headline.contains("already running but does not answer"), qPrintable(message.headline));
        QVERIFY2(message.advice.contains(process), qPrintable(message.advice));
    }

    // The running copy lets go of callers when crowded; a start tries again.
    void startThatWasHungUpOnTriesAgain()
    {
        const HeldLock lock(lockPath());
        QVERIFY(lock.held());
        HangingUpListener crowded(socketPath(), 3);
        QVERIFY(crowded.listening());
        RunningCopy later(runtime(), kKey);
        QCOMPARE(startBeside(later), Start::HandedOver);
        QCOMPARE(crowded.callers(), 4);
    }

    // Without a folder of its own it cannot tell; it runs rather than not at all.
    void withoutAFolderItStartsAnyway()
    {
        RunningCopy start({{}, "no folder of its own in /tmp: Permission denied"}, kKey);
        QCOMPARE(start.start(), Start::First);
    }
};

QTEST_GUILESS_MAIN(RunningCopyTest)
#include "running_copy_test.moc"

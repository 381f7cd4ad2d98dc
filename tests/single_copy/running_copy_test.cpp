// One running copy per place and session, whatever stands in the place: a
// later start reaches the running copy, becomes it when it has gone, and tells
// when a running copy does not answer; nothing in the place makes it wait, and
// the running copy makes its lock and socket again when they go.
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
#include <QDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

using single_copy::RunningCopy;
using Start = RunningCopy::Start;
Q_DECLARE_METATYPE(Start)

namespace {

constexpr char kKey[] = "x9";

// Holds the lock as a running copy would, from another open of its file,
// which names another process: only the kernel may say who holds it.
class HeldLock {
public:
    explicit HeldLock(const QString &path)
        : fd_(open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0 && write(fd_, "1\n", 2) == 2;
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

// Whether the kernel has a lock on the file now at the path, without taking one.
bool lockedAt(const QString &path)
{
    struct stat entry {};
    QFile locks("/proc/locks");
    if (stat(QFile::encodeName(path).constData(), &entry) != 0 || !locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ":" + QByteArray::number(qulonglong(entry.st_ino)) + " ";
    return locks.readAll().contains(inode);
}

// A start, in a child with a mount namespace of its own where a small tmpfs
// mounted with these options stands at the place; what it would tell the
// user. None, and why, where no namespace is to be had.
std::optional<single_copy::CopyMessage> toldOnAFileSystemOfItsOwn(const single_copy::PrivatePlace &place,
                                                                  const char *options, QString *whyNot)
{
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0)
        return std::nullopt;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const pid_t child = fork();
    if (child == 0) {
        const auto say = [&](const QByteArray &what, int status) {
            const bool said = write(told[1], what.constData(), std::size_t(what.size())) == what.size();
            _exit(said ? status : 2);
        };
        const auto writeFile = [](const char *path, const QByteArray &bytes) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        if (uid == 0 ? unshare(CLONE_NEWNS) != 0 : unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            say(QByteArray("unshare: ") + std::strerror(errno), 1);
        if (uid != 0
            && !(writeFile("/proc/self/setgroups", "deny") && writeFile("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1")
                 && writeFile("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1")))
            say("cannot map the user into its namespace", 1);
        const bool readOnly = std::strcmp(options, "ro") == 0;
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", QFile::encodeName(place.path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                     readOnly ? "size=64k" : options) != 0)
            say(QByteArray("mount: ") + std::strerror(errno), 1);
        RunningCopy start(place, kKey);
        if (start.start() != Start::First || !start.whyUnsure())
            say("the start told nothing", 0);
        const single_copy::CopyMessage &message = *start.whyUnsure();
        say((message.line + '\n' + message.headline + '\n' + message.advice).toUtf8(), 0);
    }
    close(told[1]);
    QByteArray heard;
    char buffer[4096];
    for (ssize_t size; (size = read(told[0], buffer, sizeof(buffer))) > 0;)
        heard.append(buffer, size);
    close(told[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *whyNot = QString::fromUtf8(heard);
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(heard).split('\n');
    return single_copy::CopyMessage{lines.value(0), lines.value(1), lines.value(2)};
}

} // namespace

class RunningCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

    single_copy::PrivatePlace runtime() const { return {folder_->path(), {}}; }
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

    // Something holds the lock or listens at the socket but does not answer:
    // the later start gives up within its time and says what it found, naming
    // a process only where the kernel says it holds the lock, and a running
    // Ardenvue only where something holds its lock.
    void runningCopyThatDoesNotAnswer_data()
    {
        QTest::addColumn<QString>("lock");      // "held", or what else stands at its path
        QTest::addColumn<QString>("listener");
        QTest::addColumn<int>("handOverMs");
        QTest::addColumn<QString>("headline");  // of the window the user sees
        const int shortHandOverMs = 500;
        const QString stuck = "Ardenvue seems to be running already, but does not answer.";
        const QString inTheWay = "Something listens where Ardenvue would, but does not answer.";
        QTest::newRow("the lock held, no socket") << "held" << "none" << shortHandOverMs << stuck;
        QTest::newRow("the lock held, a socket nobody listens on") << "held" << "dead" << shortHandOverMs << stuck;
        QTest::newRow("the lock held, a socket that never answers, the real hand-over time")
            << "held" << "silent" << RunningCopy::kHandOverMs << stuck;
        QTest::newRow("the lock held, a socket of another user that answers")
            << "held" << "stranger" << shortHandOverMs << stuck;
        QTest::newRow("no lock file, a socket that never answers") << "none" << "silent" << shortHandOverMs << inTheWay;
        QTest::newRow("a pipe at the lock, a socket that never answers")
            << "pipe" << "silent" << shortHandOverMs << inTheWay;
    }
    void runningCopyThatDoesNotAnswer()
    {
        QFETCH(QString, lock);
        QFETCH(QString, listener);
        QFETCH(int, handOverMs);
        QFETCH(QString, headline);
        std::unique_ptr<HeldLock> held;
        if (lock == "held") {
            held = std::make_unique<HeldLock>(lockPath());
            QVERIFY(held->held());
        } else if (lock == "pipe") {
            QVERIFY(plantEntry(lockPath(), "pipe"));
        }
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

        RunningCopy later(runtime(), kKey, handOverMs);
        qint64 ms = 0;
        QCOMPARE(startBeside(later, &ms), Start::NoAnswer);
        QVERIFY2(ms >= handOverMs - 100 && ms < handOverMs + 1500,
                 qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
        const single_copy::CopyMessage message = later.noAnswerMessage();
        if (silent >= 0)
            close(silent);
        const QString process = QStringLiteral("process %1 (").arg(getpid());
        QVERIFY2(message.line.startsWith("ardenvue: ") && message.line.contains(lockPath())
                     && message.line.contains(socketPath()) && !message.line.contains('\n'),
                 qPrintable(message.line));
        QVERIFY2(!message.line.contains("process 1 ") && !message.advice.contains("process 1 "),
                 qPrintable(message.line));
        if (lock == "held") {
            QVERIFY2(message.line.contains(process), qPrintable(message.line));
            QVERIFY2(message.advice.contains(process), qPrintable(message.advice));
        } else {
            QVERIFY2(message.line.contains("no process holds the lock"), qPrintable(message.line));
            QVERIFY2(!message.advice.contains("process"), qPrintable(message.advice));
            // No Ardenvue to wait for or end: the user is told what listens in its place.
            QVERIFY2(!message.advice.contains("running Ardenvue") && message.advice.contains(socketPath()),
                     qPrintable(message.advice));
        }
        QVERIFY2(message.headline.contains("does not answer"), qPrintable(message.headline));
        QCOMPARE(message.headline, headline);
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

    // Without a private place, or a lock file in it, it cannot tell whether
    // another copy runs; it runs rather than not at all, and has the user
    // told why, in words a window can show.
    void startThatCannotLookSaysWhy_data()
    {
        QTest::addColumn<QString>("place");    // "none", or what becomes of the test's folder
        QTest::addColumn<QString>("problem");  // as the user is told it; none where it could look
        QTest::newRow("a usable place tells nothing") << "usable" << "";
        QTest::newRow("no private place")
            << "none" << "cannot make /home/u/.ardenvue-0123456789ab: Permission denied";
        QTest::newRow("the place gone") << "gone" << "No such file or directory";
        QTest::newRow("a file in place of the place's folder") << "a file" << "Not a directory";
        QTest::newRow("the place on a read-only file system") << "read-only" << "Read-only file system";
        QTest::newRow("the place on a file system out of inodes") << "out of inodes" << "No space left on device";
    }
    void startThatCannotLookSaysWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, problem);
        const QString folder = folder_->filePath("place");
        single_copy::PrivatePlace given{folder, {}};
        if (place == "none")
            given = {{}, problem};
        else if (place == "a file")
            QVERIFY(plantEntry(folder, "empty file"));
        else if (place == "usable" || place == "read-only" || place == "out of inodes")
            QVERIFY(QDir().mkdir(folder));
        if (place == "read-only" || place == "out of inodes") {
            QString whyNot;
            const auto told = toldOnAFileSystemOfItsOwn(given, place == "read-only" ? "ro" : "nr_inodes=1", &whyNot);
            if (!told)
                QSKIP(qPrintable("needs a mount namespace of its own: " + whyNot));
            QVERIFY2(told->line.contains(problem) && told->advice.contains(problem),
                     qPrintable(told->line + "\n" + told->advice));
            QCOMPARE(told->headline, QStringLiteral("Ardenvue cannot tell whether it is already running."));
            return;
        }
        RunningCopy start(given, kKey);
        QCOMPARE(start.start(), Start::First);
        if (problem.isEmpty()) {
            QVERIFY(!start.whyUnsure());
            return;
        }
        QVERIFY2(start.whyUnsure(), "the user is told");
        const single_copy::CopyMessage &message = *start.whyUnsure();
        QVERIFY2(message.line.startsWith("ardenvue: ") && message.line.contains(problem), qPrintable(message.line));
        QCOMPARE(message.headline, QStringLiteral("Ardenvue cannot tell whether it is already running."));
        QVERIFY2(message.advice.contains(problem) && message.advice.contains("two copies"), qPrintable(message.advice));
        QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 place == "a file" ? QStringList{"place"} : QStringList{});
    }

    // A copy that lost its lock a moment ago still answers at its socket: a
    // start asks there before it takes a free lock.
    void startAsksTheSocketBeforeAFreeLock()
    {
        HangingUpListener answering(socketPath(), 0);
        QVERIFY(answering.listening());
        RunningCopy later(runtime(), kKey);
        QCOMPARE(startBeside(later), Start::HandedOver);
        QCOMPARE(answering.callers(), 1);
        QVERIFY(!QFileInfo::exists(lockPath()));
    }

    // A place deeper than a socket's address holds, as in a deep home.
    void deepPlace()
    {
        const QString deep = folder_->filePath(QString(60, 'd') + "/" + QString(60, 'e'));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QFile::encodeName(deep).size() > 108);
        RunningCopy first({deep, {}}, kKey);
        QCOMPARE(first.start(), Start::First);
        QSignalSpy asked(&first, &RunningCopy::welcomeWindowAsked);
        RunningCopy later({deep, {}}, kKey);
        QCOMPARE(startBeside(later), Start::HandedOver);
        QCOMPARE(asked.count(), 1);
    }

    // Its lock or socket removed or replaced, by the user clearing the place
    // or a clean-up job, the running copy makes it again within moments, and
    // later starts still reach it.
    void runningCopyKeepsItsFiles_data()
    {
        QTest::addColumn<QString>("lock");    // what becomes of it: "kept", "removed", or a kind planted there
        QTest::addColumn<QString>("socket");
        QTest::newRow("the lock removed") << "removed" << "kept";
        QTest::newRow("the socket removed") << "kept" << "removed";
        QTest::newRow("both removed") << "removed" << "removed";
        QTest::newRow("the lock replaced by another file") << "empty file" << "kept";
        QTest::newRow("the lock replaced by a pipe") << "pipe" << "kept";
        QTest::newRow("the socket replaced by a dead one") << "kept" << "dead socket";
        QTest::newRow("the socket replaced by a folder") << "kept" << "folder";
    }
    void runningCopyKeepsItsFiles()
    {
        QFETCH(QString, lock);
        QFETCH(QString, socket);
        RunningCopy first(runtime(), kKey);
        QCOMPARE(first.start(), Start::First);
        QSignalSpy superseded(&first, &RunningCopy::superseded);
        const auto change = [](const QString &path, const QString &what) {
            if (what == "removed")
                return unlink(QFile::encodeName(path).constData()) == 0;
            return what == "kept" || plantEntry(path, what);
        };
        QVERIFY(change(lockPath(), lock) && change(socketPath(), socket));
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(lockPath()).isFile() && lockedAt(lockPath())
                                      && QFileInfo(socketPath()).exists() && !QFileInfo(socketPath()).isDir(),
                                  "both are there again, the lock held", 3000);
        const HeldLock other(lockPath());
        QVERIFY(!other.held());
        QVERIFY(answersALaterStart(first));
        QCOMPARE(superseded.count(), 0);
    }

    // Both gone, and a start takes the lock before the running copy makes them
    // again: the newer copy stays, the older one ends, and nothing of the
    // newer one's goes with it.
    void startBetweenLosingBothAndMakingThemAgain()
    {
        auto older = std::make_unique<RunningCopy>(runtime(), kKey);
        QCOMPARE(older->start(), Start::First);
        QSignalSpy superseded(older.get(), &RunningCopy::superseded);
        QVERIFY(QFile::remove(lockPath()) && QFile::remove(socketPath()));
        // Before the older copy's event loop runs again.
        RunningCopy newer(runtime(), kKey);
        QCOMPARE(newer.start(), Start::First);
        QTRY_COMPARE_WITH_TIMEOUT(superseded.count(), 1, 3000);
        older.reset();
        QVERIFY(answersALaterStart(newer));
    }
};

QTEST_GUILESS_MAIN(RunningCopyTest)
#include "running_copy_test.moc"

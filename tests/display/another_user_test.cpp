// Another user on the same machine squats where a victim's running copy could
// once keep its files when the session gave it no runtime folder: a folder of
// theirs in the shared temporary folder holding a lock and a socket that
// answers every caller, or one the victim's XDG_RUNTIME_DIR names. The
// victim's program keeps its files in its own home and never looks there: it
// starts, later starts find the victim's own copy, also once the squat is
// gone; nothing of the other user's is trusted. The victim is a user made for
// the test, without a /run/user/<uid>; the other user is nobody.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_copy.h"
#include "temporary_user.h"
#include "window_watch.h"
#include "x_server.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

constexpr char kWelcomeTitle[] = "Form9";
constexpr uid_t kNobody = 65534;

std::vector<std::string> asUser(uid_t uid)
{
    const std::string id = std::to_string(uid);
    return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AnotherUserTest : public QObject {
    Q_OBJECT

    std::unique_ptr<harness::XServer> server_;

private Q_SLOTS:
    void initTestCase()
    {
        using Manager = harness::XServer::WindowManager;
        if (!harness::XServer::available(Manager::Openbox))
            QSKIP("needs Xvfb and openbox (scripts/setup.sh test)");
        if (!TemporaryUser::available() || !harness::onPath("setpriv"))
            QSKIP("needs root, useradd and userdel (passwd) and setpriv (util-linux)");
        server_ = std::make_unique<harness::XServer>(Manager::Openbox);
    }

    void squatStopsNoStart_data()
    {
        QTest::addColumn<QString>("squat");
        QTest::addColumn<bool>("removed");  // between the victim's two starts
        QTest::newRow("another user's folder where the victim's would be") << "folder" << false;
        QTest::newRow("another user's folder there, open to all") << "open folder" << false;
        QTest::newRow("a link there to another user's folder") << "link" << false;
        QTest::newRow("the victim's XDG_RUNTIME_DIR naming another user's folder") << "runtime" << false;
        QTest::newRow("another user's folder where Qt's own fallback would be") << "qt" << false;
        QTest::newRow("another user's folder made, then removed") << "folder" << true;
        QTest::newRow("another user's folders at every name, then removed") << "every name" << true;
    }
    void squatStopsNoStart()
    {
        QFETCH(QString, squat);
        QFETCH(bool, removed);
        // The program, a shared temporary folder and a home, where both users can reach them.
        QTemporaryDir root(QDir::tempPath() + QStringLiteral("/avau-XXXXXX"));
        QVERIFY(root.isValid());
        QVERIFY(chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        const QString program = copyProgramWithShortestCycle(root);
        QVERIFY(!program.isEmpty());
        const QString shared = root.filePath("shared"), home = root.filePath("home");
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(home));
        QVERIFY(chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const TemporaryUser victim(home);
        QVERIFY2(victim.made(), "useradd made no user");

        // The other user's squat, named as the victim's would be.
        const QString victimsOwn = shared + QStringLiteral("/ardenvue-%1").arg(victim.uid());
        const QString key = "x" + QString::fromStdString(server_->display()).mid(1);
        const QString theirs = squat == "folder" || squat == "open folder" || squat == "every name" ? victimsOwn
            : squat == "qt"                                                 ? shared + "/runtime-" + victim.name()
                                                                            : shared + "/theirs";
        const QString log = shared + "/squat.log";
        const char *mode = squat == "open folder" || squat == "link" ? "777" : "700";
        std::vector<std::string> squatter = asUser(kNobody);
        squatter.insert(squatter.end(),
                        {ARDENVUE_SQUATTER, theirs.toStdString(), mode, key.toStdString(), log.toStdString()});
        if (squat == "link")
            squatter.push_back(victimsOwn.toStdString());
        auto squatting = std::make_unique<harness::ChildProcess>(harness::ChildProcess::Options{.arguments = squatter});
        QTRY_VERIFY2_WITH_TIMEOUT(bytes(log) == "ready\n", "the squat stands", 5000);
        QStringList squatted{theirs};
        for (int n = 2; squat == "every name" && n <= 16; ++n) {
            squatted << victimsOwn + QStringLiteral("-%1").arg(n);
            QVERIFY(QDir().mkdir(squatted.back()));
            QVERIFY(chown(QFile::encodeName(squatted.back()).constData(), kNobody, kNobody) == 0);
        }

        QStringList environment{"PATH=" + qEnvironmentVariable("PATH"),
                                "DISPLAY=" + QString::fromStdString(server_->display()), "QT_QPA_PLATFORM=xcb",
                                "HOME=" + home, "TMPDIR=" + shared,
                                "DBUS_SESSION_BUS_ADDRESS=" + QString::fromStdString(harness::noSessionBus())};
        if (squat == "runtime")
            environment << "XDG_RUNTIME_DIR=" + theirs;
        std::vector<std::string> asVictim{"env", "-i"};
        for (const QString &variable : environment)
            asVictim.push_back(variable.toStdString());
        const std::vector<std::string> setpriv = asUser(victim.uid());
        asVictim.insert(asVictim.end(), setpriv.begin(), setpriv.end());
        asVictim.push_back(program.toStdString());

        harness::WindowWatch watch(server_->display());
        harness::ChildProcess first({.arguments = asVictim, .workingDirectory = home.toStdString()});
        const auto welcome = watch.waitForEvent(kWelcomeTitle, true, 0, 10s);
        QVERIFY2(welcome, "the victim's program starts");
        QCOMPARE(watch.processOf(welcome->window), long(first.pid()));
        watch.closeThroughFrame(welcome->window);
        QVERIFY(watch.waitUntil([&] { return !watch.isMapped(welcome->window); }, 5s));
        if (removed) {
            squatting.reset();
            for (const QString &folder : squatted)
                QVERIFY(QDir(folder).removeRecursively());
        }

        const std::size_t before = watch.events().size();
        harness::ChildProcess second({.arguments = asVictim, .workingDirectory = home.toStdString()});
        QVERIFY2(watch.waitUntil([&] { return !second.isRunning(); }, 10s), "a later start ends");
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY2(watch.waitForEvent(kWelcomeTitle, true, before, 10s),
                 "the victim's own copy shows its welcome window");
        QVERIFY(first.isRunning());

        QCOMPARE(bytes(log), QByteArray("ready\n"));  // nobody called the squat
        const QFileInfo lock(theirs + "/ardenvue-" + key + ".lock");
        QCOMPARE(lock.exists() && lock.ownerId() == kNobody, !removed);
        // The victim's files are in its home, and nothing of the victim's in the shared folder.
        const QStringList inHome = QDir(home).entryList({".ardenvue-*"}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(inHome.size(), 1);
        const QFileInfo ownFolder(home + "/" + inHome.front());
        QVERIFY(!ownFolder.isSymLink() && ownFolder.ownerId() == victim.uid());
        QVERIFY(QFileInfo::exists(ownFolder.filePath() + "/ardenvue-" + key + ".lock"));
        const auto inShared = QDir(shared).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &entry : inShared)
            QVERIFY2(entry.ownerId() != victim.uid(), qPrintable(entry.filePath()));
    }
};

QTEST_GUILESS_MAIN(AnotherUserTest)
#include "another_user_test.moc"

// Where the running copy keeps its lock and socket: /run/user/<uid> when the
// system made it the user's alone, otherwise a folder of the user's own in
// the home, one per machine; never anything the environment names, and
// never a folder someone else made. The test gives its own /run/user, home
// and machine id.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_place.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using single_copy::PlaceSources;
using single_copy::PrivatePlace;

namespace {

// Each test row builds a throwaway tree under /tmp, plants something in it, calls
// single_copy::privatePlace with paths into that tree, and then checks the returned path or
// problem text against what is really on disk. The helpers here create folders and files with
// exact modes and owners and list what a call left behind. The fixture below saves the environment
// and umask once, gives every row a new tree, and puts the process-wide settings back afterwards,
// so rows do not depend on each other. One test goes a step further and hands the place to
// lendPlace, then reads XDG_RUNTIME_DIR back.
constexpr uid_t kNobody = 65534;

// The chmod is needed because mkdir's mode is cut by the umask: under 0277, as folderInTheHome
// sets it, 0700 would come out as 0500. Returns false when something already stands at the path.
// The chown is tried only for a different owner and needs root, so callers skip such rows
// otherwise.
bool makeFolder(const QString &path, mode_t mode, uid_t owner = geteuid())
{
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), 0700) == 0 && chmod(name.constData(), mode) == 0
        && (owner == geteuid() || chown(name.constData(), owner, owner) == 0);
}

// Opening for writing truncates, so calling it on an existing file replaces the content;
// onePlacePerMachine relies on this to change the machine id. The parent folder must already
// exist.
bool makeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden is needed because the place's name in the home starts with a dot, and System because
// links with no target, sockets and pipes would otherwise be left out. A folder that does not
// exist gives an empty list, the same as an empty one.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// QtTest runs a _data function before init makes the tree for its first row, so rows cannot call
// at(); they carry the text {root} instead, and the test body replaces it.
class PrivatePlaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    // The environment and the umask belong to the whole process, so a row that changes them would
    // affect later rows unless cleanup restores these values.
    QByteArray savedRuntime_, savedTemporary_, savedHome_;
    mode_t savedUmask_ = 0;

    // Valid only between init and cleanup, while root_ holds a folder.
    QString at(const QString &relative) const { return root_->filePath(relative); }
    // For user id 1000 this is run-user/1000 inside the tree. init makes only the parent, so the
    // folder is absent until a test makes it.
    QString systemPlace() const { return at(QStringLiteral("run-user/%1").arg(geteuid())); }
    PlaceSources sources() const { return {at("run-user"), at("home"), at("machine-id")}; }

    // The one folder the home holds, which the place must be.
    QString folderInHome() const
    {
        // Anything but exactly one entry gives an empty string. That could equal an empty
        // place.path, which is why the caller also checks isPrivate: lstat on an empty path fails.
        const QStringList found = entriesIn(at("home"));
        return found.size() == 1 ? at("home/" + found.front()) : QString();
    }

    static bool isPrivate(const QString &path)
    {
        // lstat does not follow links, so a link to a private folder does not count. The mask
        // 07777 takes in the set-id and sticky bits too, so 02700 fails as surely as 0755.
        struct stat folder {};
        return lstat(QFile::encodeName(path).constData(), &folder) == 0 && S_ISDIR(folder.st_mode)
            && folder.st_uid == geteuid() && (folder.st_mode & 07777) == 0700;
    }

private Q_SLOTS:
    void initTestCase()
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTemporary_ = qgetenv("TMPDIR");
        savedHome_ = qgetenv("HOME");
        // The umask can only be read by setting another, so 022 is put in for a moment and the old
        // value goes straight back.
        savedUmask_ = umask(022);
        umask(savedUmask_);
    }

    void init()
    {
        // The absolute template keeps the tree's location independent of TMPDIR, which some rows
        // change.
        root_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/avpp-XXXXXX"));
        QVERIFY(root_->isValid());
        QVERIFY(QDir().mkpath(at("run-user")) && QDir().mkpath(at("home")) && QDir().mkpath(at("elsewhere")));
        QVERIFY(makeFile(at("machine-id"), "0123456789abcdef0123456789abcdef\n"));
    }

    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        qputenv("TMPDIR", savedTemporary_);
        qputenv("HOME", savedHome_);
        umask(savedUmask_);
        root_.reset();
    }

    // /run/user/<uid> only as the system makes it; otherwise the home.
    void systemPlaceOnlyWhenTheUsersAlone_data()
    {
        QTest::addColumn<QString>("stands");  // what stands at /run/user/<uid>
        QTest::addColumn<bool>("used");
        QTest::newRow("the user's, 0700: used") << "fit" << true;
        QTest::newRow("missing: the home, and /run/user/<uid> not made") << "missing" << false;
        QTest::newRow("open to the group and others: the home") << "mode 0755" << false;
        QTest::newRow("another user's: the home") << "another user's" << false;
        QTest::newRow("a link to a folder of the user's alone: the home") << "link" << false;
        QTest::newRow("a file: the home") << "file" << false;
    }
    void systemPlaceOnlyWhenTheUsersAlone()
    {
        QFETCH(QString, stands);
        QFETCH(bool, used);
        const QString path = systemPlace();
        if (stands == "fit")
            QVERIFY(makeFolder(path, 0700));
        if (stands == "mode 0755")
            QVERIFY(makeFolder(path, 0755));
        // Skipping ends this row alone; the rows after it still run.
        if (stands == "another user's") {
            if (geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(makeFolder(path, 0700, kNobody));
        }
        // The target is itself 0700 and the user's own, so being a link is the one thing that can
        // rule it out.
        if (stands == "link")
            QVERIFY(makeFolder(at("elsewhere/mine"), 0700) && QFile::link(at("elsewhere/mine"), path));
        if (stands == "file")
            QVERIFY(makeFile(path));

        const PrivatePlace place = single_copy::privatePlace(sources());
        QVERIFY2(place.problem.isEmpty(), qPrintable(place.problem));
        QCOMPARE(place.path, used ? path : folderInHome());
        QVERIFY(isPrivate(place.path));
        // Where the system's folder is used, the home must stay untouched; otherwise it gains
        // exactly one folder.
        QCOMPARE(entriesIn(at("home")).size(), used ? 0 : 1);
        QCOMPARE(QFileInfo::exists(path), stands != "missing");
    }

    // Starts with and without XDG_RUNTIME_DIR, with another value of it, or
    // another TMPDIR or HOME, all meet in one place.
    void theEnvironmentDoesNotMove_data()
    {
        QTest::addColumn<bool>("systemPlace");  // /run/user/<uid> present
        QTest::addColumn<QStringList>("environment");
        // Five changes, each tried with and without the system's folder, make ten rows. A bare
        // name means unset that variable, and NAME=value means set it.
        for (const bool present : {true, false}) {
            const char *where = present ? "/run/user/<uid> present" : "/run/user/<uid> absent";
            QTest::addRow("%s, XDG_RUNTIME_DIR unset", where) << present << QStringList{"XDG_RUNTIME_DIR"};
            QTest::addRow("%s, XDG_RUNTIME_DIR another fit folder", where)
                << present << QStringList{"XDG_RUNTIME_DIR={root}/elsewhere/runtime"};
            QTest::addRow("%s, XDG_RUNTIME_DIR relative", where) << present << QStringList{"XDG_RUNTIME_DIR=runtime"};
            QTest::addRow("%s, TMPDIR and HOME elsewhere", where)
                << present << QStringList{"TMPDIR={root}/elsewhere", "HOME={root}/elsewhere"};
            QTest::addRow("%s, TMPDIR relative", where) << present << QStringList{"TMPDIR=tmp"};
        }
    }
    void theEnvironmentDoesNotMove()
    {
        QFETCH(bool, systemPlace);
        QFETCH(QStringList, environment);
        if (systemPlace)
            QVERIFY(makeFolder(this->systemPlace(), 0700));
        QVERIFY(makeFolder(at("elsewhere/runtime"), 0700));
        // The first call already runs with a fit folder named in the environment. Where the
        // system's folder is absent, that is elsewhere/runtime, which the last check expects to
        // find still empty.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(systemPlace ? this->systemPlace() : at("elsewhere/runtime")));
        const PrivatePlace before = single_copy::privatePlace(sources());
        QVERIFY2(!before.path.isEmpty(), qPrintable(before.problem));

        for (const QString &change : environment) {
            // Everything after the first equals sign is the value, so a value could hold one
            // itself. For a bare name this is empty and unused.
            const QString value = change.section('=', 1).replace("{root}", root_->path());
            if (change.contains('='))
                qputenv(qPrintable(change.section('=', 0, 0)), QFile::encodeName(value));
            else
                qunsetenv(qPrintable(change));
        }
        const PrivatePlace after = single_copy::privatePlace(sources());
        QCOMPARE(after.path, before.path);
        // Neither the folder the variables pointed at nor the runtime folder in it may have gained
        // an entry.
        QCOMPARE(entriesIn(at("elsewhere")), QStringList{"runtime"});
        QCOMPARE(entriesIn(at("elsewhere/runtime")), QStringList{});
    }

    // In the home, what stands at the place's name is taken only when it is
    // the user's alone, and otherwise left as it is.
    void folderInTheHome_data()
    {
        QTest::addColumn<QString>("stands");  // at the place's name in the home
        QTest::addColumn<bool>("taken");
        QTest::newRow("nothing: made, 0700 whatever the umask") << "nothing" << true;
        QTest::newRow("the user's own from an earlier start") << "ours" << true;
        QTest::newRow("another user's folder") << "another user's" << false;
        QTest::newRow("a link to a folder of the user's") << "link" << false;
        QTest::newRow("the user's, open to all") << "ours, open" << false;
        QTest::newRow("a file") << "file" << false;
    }
    void folderInTheHome()
    {
        QFETCH(QString, stands);
        QFETCH(bool, taken);
        if (stands == "another user's" && geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        // Where the place is, learnt from a place made in another home.
        PlaceSources elsewhere = sources();
        // The name does not depend on which home it is in, so a place made under elsewhere shows
        // what it will be called in the real one, before anything is planted there.
        elsewhere.home = at("elsewhere");
        const QString name = QFileInfo(single_copy::privatePlace(elsewhere).path).fileName();
        // Also stops the test if no place was made: the name would be empty, and path would then
        // be the home itself.
        QVERIFY(name.startsWith(".ardenvue-"));
        const QString path = at("home/" + name);
        // Takes away the owner's write bit as well, so a folder made with a plain mkdir would end
        // up 0500 and fail isPrivate. Set only after the name is learnt, so that it covers the
        // call under test.
        umask(0277);
        if (stands == "ours")
            QVERIFY(makeFolder(path, 0700) && makeFile(path + "/kept"));
        if (stands == "another user's")
            QVERIFY(makeFolder(path, 0700, kNobody));
        if (stands == "link")
            QVERIFY(makeFolder(at("elsewhere/mine"), 0700) && QFile::link(at("elsewhere/mine"), path));
        if (stands == "ours, open")
            QVERIFY(makeFolder(path, 0777));
        if (stands == "file")
            QVERIFY(makeFile(path));
        const QFileInfo before(path);

        const PrivatePlace place = single_copy::privatePlace(sources());
        if (taken) {
            QVERIFY2(place.problem.isEmpty(), qPrintable(place.problem));
            QCOMPARE(place.path, path);
            QVERIFY(isPrivate(path));
            // A folder from an earlier start must be taken over with its content, not emptied or
            // made anew.
            QCOMPARE(entriesIn(path), stands == "ours" ? QStringList{"kept"} : QStringList{});
        } else {
            QCOMPARE(place.path, QString());
            // The user can act on the refusal only if it says which entry is in the way.
            QVERIFY2(place.problem.contains(path), qPrintable(place.problem));
            const QFileInfo after(path);
            QCOMPARE(after.isSymLink(), before.isSymLink());
            QCOMPARE(after.ownerId(), before.ownerId());
            QCOMPARE(after.permissions(), before.permissions());
        }
    }

    // No /run/user/<uid> and no home to make a folder in: no place, and why.
    void noPrivatePlace_data()
    {
        QTest::addColumn<QString>("home");
        QTest::newRow("the home missing") << "missing";
        QTest::newRow("a file where the home would be") << "file";
    }
    void noPrivatePlace()
    {
        QFETCH(QString, home);
        PlaceSources given = sources();
        // Its parent exists, so the home could be created; the checks at the end make sure it is
        // not, and that a file there stays a file.
        given.home = at("elsewhere/home");
        if (home == "file")
            QVERIFY(makeFile(given.home));
        const PrivatePlace place = single_copy::privatePlace(given);
        QCOMPARE(place.path, QString());
        QVERIFY2(place.problem.contains(given.home), qPrintable(place.problem));
        QCOMPARE(QFileInfo(given.home).isFile(), home == "file");
        QCOMPARE(QFileInfo::exists(given.home), home == "file");
    }

    // Machines that share a home never meet on one lock; one machine always
    // finds its own, by its host name where it has no machine id.
    void onePlacePerMachine()
    {
        const PrivatePlace first = single_copy::privatePlace(sources());
        QCOMPARE(single_copy::privatePlace(sources()).path, first.path);
        // Same file path, new content: an answer remembered from the first call would fail the
        // comparison below.
        QVERIFY(makeFile(at("machine-id"), "fedcba9876543210fedcba9876543210\n"));
        const PrivatePlace other = single_copy::privatePlace(sources());
        QVERIFY(!other.path.isEmpty() && other.path != first.path);
        PlaceSources noId = sources();
        noId.machineId = at("no such file");
        const PrivatePlace byName = single_copy::privatePlace(noId);
        QVERIFY(!byName.path.isEmpty());
        QCOMPARE(single_copy::privatePlace(noId).path, byName.path);
        // Five calls leave three folders: one for each machine id and one for the host name. This
        // also shows that the repeated calls made nothing new and that the host name's folder
        // differs from both others.
        QCOMPARE(entriesIn(at("home")).size(), 3);
    }

    // Qt is told of the place where the environment names no runtime folder of the user's alone.
    void lentToQt_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("lent");
        // UNSET is a marker for removing the variable, kept apart from the next row, where it is
        // set but empty.
        QTest::newRow("unset") << "UNSET" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("relative") << "runtime" << true;
        QTest::newRow("missing") << "{root}/elsewhere/missing" << true;
        QTest::newRow("open to others") << "{root}/elsewhere" << true;
        QTest::newRow("the user's alone, kept") << "{root}/elsewhere/runtime" << false;
    }
    void lentToQt()
    {
        QFETCH(QString, given);
        QFETCH(bool, lent);
        given.replace("{root}", root_->path());
        QVERIFY(makeFolder(at("elsewhere/runtime"), 0700));
        // init made this folder under whatever umask was in force, so the mode is fixed here to
        // make it open to others for certain.
        QVERIFY(chmod(QFile::encodeName(at("elsewhere")).constData(), 0755) == 0);
        if (given == "UNSET")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(given));
        const PrivatePlace place = single_copy::privatePlace(sources());
        single_copy::lendPlace(place);
        // With no system folder in this test, the lent value is the folder in the home. A fit
        // folder already named must come through unchanged.
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), lent ? QFile::encodeName(place.path) : QFile::encodeName(given));
    }
};

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(PrivatePlaceTest)
#include "private_place_test.moc"

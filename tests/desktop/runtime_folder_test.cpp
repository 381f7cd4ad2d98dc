// Where the running copy keeps its lock and socket: the session's runtime
// folder when it is the user's alone, otherwise a folder of the user's own in
// the shared temporary folder, which nobody else can make or hold for them.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// mkdir's mode is cut by the umask, chmod's is not, so the mode is set in a second step: under the
// 0277 that folderOfOurOwn sets, mkdir alone would give 0500 where 0700 was asked. Changing the
// owner comes last and needs root, so callers skip their row first when not root. False also when
// something already stands at the path.
bool makeFolder(const QString &path, mode_t mode, uid_t owner = geteuid())
{
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), 0700) == 0 && chmod(name.constData(), mode) == 0
        && (owner == geteuid() || chown(name.constData(), owner, owner) == 0);
}

// One byte, so that a failed write shows as well as a failed open. It works under a umask of 0277
// too: the new file ends up read-only, but the descriptor that created it may still write.
bool makeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// These tests change things that belong to the whole process: two environment variables, the
// working folder and the umask. initTestCase notes them once, init builds a fresh tree for each
// row, and cleanup puts them back after it, so a row may change them freely and return early.
class RuntimeFolderTest : public QObject {
    Q_OBJECT

    // Short, so that its names leave room for socket names.
    std::unique_ptr<QTemporaryDir> root_;
    QString savedWorkingFolder_;
    QByteArray savedRuntime_, savedTemporary_;
    // qgetenv gives an empty value both for an unset variable and for an empty one; this tells
    // them apart, so that cleanup can unset what was unset.
    bool hadRuntime_ = false;
    mode_t savedUmask_ = 0;

    QString at(const QString &relative) const { return root_->filePath(relative); }
    // The name expected at the nth try: for user 1000, shared/ardenvue-1000 first, then
    // shared/ardenvue-1000-2 and so on. The first has no number.
    QString fallback(int n = 1) const
    {
        const QString name = at(QStringLiteral("shared/ardenvue-%1").arg(geteuid()));
        return n == 1 ? name : name + QStringLiteral("-%1").arg(n);
    }

private Q_SLOTS:
    void initTestCase()
    {
        savedWorkingFolder_ = QDir::currentPath();
        hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTemporary_ = qgetenv("TMPDIR");
        // The umask can only be read by setting it, so the second call puts back what the first
        // one replaced.
        savedUmask_ = umask(022);
        umask(savedUmask_);
    }

    void init()
    {
        // Named outright under /tmp and not left to the temporary folder's setting, which could be
        // a long path.
        root_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/avrf-XXXXXX"));
        QVERIFY(root_->isValid());
        // The temporary folder as everybody shares it; the working folder is
        // where a relative name would land.
        QVERIFY(QDir().mkpath(at("shared")) && chmod(QFile::encodeName(at("shared")).constData(), 01777) == 0);
        QVERIFY(QDir().mkpath(at("work")));
        // Makes the relative value "given" mean work/given, and lets a row see whether anything
        // was made in the working folder by mistake.
        QVERIFY(QDir::setCurrent(at("work")));
        qputenv("TMPDIR", QFile::encodeName(at("shared")));
    }

    void cleanup()
    {
        // Before the tree is removed, so that the process does not stand in a deleted folder.
        QDir::setCurrent(savedWorkingFolder_);
        if (hadRuntime_)
            qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", savedTemporary_);
        umask(savedUmask_);
        root_.reset();
    }

    void sessionRuntimeFolder_data()
    {
        QTest::addColumn<QString>("given");     // how XDG_RUNTIME_DIR stands
        // No row has both this and lent: a fit folder needs no lending, and one that is set but
        // unfit stays in the variable as it was.
        QTest::addColumn<bool>("used");         // the folder it names is used, rather than one of our own
        QTest::addColumn<bool>("lent");         // XDG_RUNTIME_DIR names our folder afterwards, for Qt
        QTest::newRow("the user's alone: used as it is") << "fit" << true << false;
        QTest::newRow("unset: a folder of our own, lent to Qt") << "unset" << false << true;
        QTest::newRow("empty: a folder of our own, lent to Qt") << "empty" << false << true;
        QTest::newRow("relative, even to a fit folder: ignored, lent to Qt") << "relative" << false << true;
        QTest::newRow("open to the group and others: not used") << "mode 0755" << false << false;
        QTest::newRow("owned by another user: not used") << "another user's" << false << false;
        QTest::newRow("a file: not used") << "file" << false << false;
        QTest::newRow("missing: not used, not made") << "missing" << false << false;
        QTest::newRow("too deep for socket names: not used") << "too deep" << false << false;
    }
    void sessionRuntimeFolder()
    {
        QFETCH(QString, given);
        QFETCH(bool, used);
        QFETCH(bool, lent);
        QString value = at("given");
        // Both rows make the same fit folder. One names it by its whole path, the other as
        // "given", so only the form of the name can be why the second is ignored.
        if (given == "fit" || given == "relative")
            QVERIFY(makeFolder(at("work/given"), 0700));
        if (given == "relative")
            value = "given";
        if (given == "mode 0755")
            QVERIFY(makeFolder(value, 0755));
        if (given == "another user's") {
            if (geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(makeFolder(value, 0700, kNobody));
        }
        if (given == "file")
            QVERIFY(makeFile(value));
        if (given == "too deep") {
            // The root is 16 characters, so this path has 16 + 1 + 60 = 77. A Linux socket address
            // holds 108 bytes with the ending zero, which leaves 30 for the slash and the socket's
            // name. The folder is otherwise fit, so its length alone decides.
            value = at(QString(60, 'd'));
            QVERIFY(makeFolder(value, 0700));
        }
        if (given == "fit")
            value = at("work/given");
        if (given == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", given == "empty" ? QByteArray() : QFile::encodeName(value));

        const desktop::RuntimeFolder folder = desktop::privateRuntimeFolder();
        // Passing over an unfit session folder is no problem to report as long as a folder of our
        // own could be had.
        QVERIFY2(folder.problem.isEmpty(), qPrintable(folder.problem));
        QCOMPARE(folder.path, used ? value : fallback());
        // Asks something only of the rows that fall back; where the session's folder is used, the
        // comparison above has settled it.
        QVERIFY(desktop::isPrivateFolder(folder.path) || used);
        // A relative name taken as a path, or a fallback made in the wrong place, would show up
        // here, hidden or not.
        const QStringList work = QDir(at("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(work, given == "fit" || given == "relative" ? QStringList{"given"} : QStringList{});
        if (given == "missing")
            QVERIFY(!QFileInfo::exists(value));

        // Read after the folder was chosen, so the comparison below shows what lending alone does.
        // In the rows that are not lent, it must leave the variable as it is.
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        desktop::lendRuntimeFolder(folder);
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), lent ? QFile::encodeName(folder.path) : before);
    }

    // In the shared temporary folder, anyone can take a name first: a name
    // that is not the user's alone is passed over, and what stands there is
    // left as it is.
    void folderOfOurOwn_data()
    {
        QTest::addColumn<QString>("first");  // what stands at the first name
        // The n for fallback(n), or 0 when no folder can be had. The rows hold a number and not a
        // path because data functions run before init, when there is no root_ to build a path
        // from.
        QTest::addColumn<int>("chosen");     // which name is used
        QTest::newRow("free: made, 0700 whatever the umask") << "free" << 1;
        QTest::newRow("already ours from an earlier start: the same") << "ours" << 1;
        QTest::newRow("another user's folder") << "another user's" << 2;
        QTest::newRow("another user's folder open to all, a lock and socket inside") << "another user's, open" << 2;
        QTest::newRow("a link to a folder of ours") << "link" << 2;
        QTest::newRow("ours, but open to all") << "ours, open" << 2;
        QTest::newRow("a file") << "file" << 2;
        QTest::newRow("every name taken") << "all taken" << 0;
    }
    void folderOfOurOwn()
    {
        QFETCH(QString, first);
        QFETCH(int, chosen);
        qunsetenv("XDG_RUNTIME_DIR");
        // Takes even the owner's write bit: a folder made with mkdir and 0700 alone would come out
        // as 0500. cleanup restores the mask.
        umask(0277);
        const QString name = fallback();
        if (first.startsWith("another user's") && geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        if (first == "ours")
            QVERIFY(makeFolder(name, 0700));
        if (first == "another user's")
            QVERIFY(makeFolder(name, 0700, kNobody));
        if (first == "another user's, open") {
            QVERIFY(makeFolder(name, 0777, kNobody));
            QVERIFY(makeFile(name + "/ardenvue-x0.lock") && makeFile(name + "/ardenvue-x0.socket"));
        }
        // The folder behind the link is ours and 0700, so a check that follows links would find
        // nothing wrong with it. The link itself has to be noticed.
        if (first == "link") {
            QVERIFY(makeFolder(at("ours elsewhere"), 0700));
            QVERIFY(QFile::link(at("ours elsewhere"), name));
        }
        if (first == "ours, open")
            QVERIFY(makeFolder(name, 0777));
        if (first == "file" || first == "all taken")
            QVERIFY(makeFile(name));
        // The first name was taken just above; with 2 to 16 that makes sixteen. A search that went
        // on to a seventeenth name would find it free, and the row would fail.
        if (first == "all taken") {
            for (int n = 2; n <= 16; ++n)
                QVERIFY(makeFile(fallback(n)));
        }
        const QFileInfo before(name);

        const desktop::RuntimeFolder folder = desktop::privateRuntimeFolder();
        // With no name left there is no path, and the problem must say which shared folder was
        // tried.
        if (chosen == 0) {
            QCOMPARE(folder.path, QString());
            QVERIFY2(folder.problem.contains(at("shared")), qPrintable(folder.problem));
        } else {
            QVERIFY2(folder.problem.isEmpty(), qPrintable(folder.problem));
            QCOMPARE(folder.path, fallback(chosen));
            QVERIFY(desktop::isPrivateFolder(folder.path));
        }
        if (first != "free" && first != "ours") {
            const QFileInfo after(name);
            QCOMPARE(after.isSymLink(), before.isSymLink());
            QCOMPARE(after.ownerId(), before.ownerId());
            QCOMPARE(after.permissions(), before.permissions());
        }
        // Nothing was added beside the planted lock and socket, and neither was removed.
        if (first == "another user's, open")
            QCOMPARE(QDir(name).entryList(QDir::Files), QStringList({"ardenvue-x0.lock", "ardenvue-x0.socket"}));
    }
};

// Runs without a GUI application, so no display is needed. The moc include has to follow because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "runtime_folder_test.moc"

// `make package` as a user runs it, twice from one commit: in two clones,
// in folders of different names, minutes apart, the same bytes. Around the
// two builds, a home install into a home that already holds other programs'
// files, and its removal by `make uninstall-home` from a clone that never
// built the program: every file and folder the install made goes, and
// nothing else is touched.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "installed_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace testing;

namespace {

// Every file and folder under a folder, with its type and contents, relative to it.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            entry += " -> " + info.symLinkTarget();
        } else if (info.isDir()) {
            entry += u'/';
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                entry += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

bool write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PackageBuildTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString home() const { return root_.filePath("home"); }
    QString local() const { return home() + "/.local"; }
    QStringList homeBefore_;
    QStringList listAfterInstall_;
    QStringList packages_;  // the .deb of each clone

    // make in a folder, with an environment of our own: the fake home, and
    // the maintainer named so that no machine's own settings decide it.
    Run make(const QString &folder, const QStringList &arguments)
    {
        QProcessEnvironment environment;
        for (const char *name : {"PATH", "LANG", "TMPDIR"}) {
            if (qEnvironmentVariableIsSet(name))
                environment.insert(name, qEnvironmentVariable(name));
        }
        environment.insert("HOME", home());
        environment.insert("DEBFULLNAME", "Package Builder");
        environment.insert("DEBEMAIL", "builder@example.org");
        // A whole build of the program, on a machine that may be busy.
        return run(QStringList{"make", "-s", "-C", folder} + arguments, environment, {}, 50 * 60 * 1000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        if (!QFileInfo::exists(ARDENVUE_SOURCE_DIR "/.git"))
            QSKIP("the source is not a git checkout: a package build dates itself by the last commit");

        // Another program's files, and an empty folder of the user's, where the install goes.
        QVERIFY(write(local() + "/bin/other", "#!/bin/sh\n"));
        QVERIFY(write(local() + "/share/applications/other.desktop", "[Desktop Entry]\n"));
        QVERIFY(write(local() + "/share/icons/hicolor/48x48/apps/other.png", "png"));
        QVERIFY(QDir().mkpath(local() + "/share/man/man1"));
        QVERIFY(write(home() + "/.config/ardenvue/temp.dat", "2\r\n"));
        homeBefore_ = snapshot(home());

        // Installed twice, as a user updating it does: the second install
        // finds the first one's folders and must still count them as its own.
        for (int time = 0; time < 2; ++time) {
            const Run installed = make(ARDENVUE_SOURCE_DIR, {"install-home", "BUILD_DIR=" ARDENVUE_BUILD_DIR});
            QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));
        }
        listAfterInstall_ = QString::fromUtf8(contentsOf(local() + "/share/ardenvue/installed-files")).split(u'\n', Qt::SkipEmptyParts);

        for (const char *clone : {"first", "a-second-clone-elsewhere"}) {
            const QString folder = root_.filePath(clone);
            const Run cloned = run({"git", "clone", "--quiet", ARDENVUE_SOURCE_DIR, folder});
            QVERIFY2(cloned.exitCode == 0, qPrintable(cloned.output));
            const Run packed = make(folder, {"package"});
            QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));
            const QStringList built = QDir(folder + "/build-package").entryList({"ardenvue_*.deb"});
            QCOMPARE(built.size(), 1);
            packages_ << folder + "/build-package/" + built.first();
        }
    }

    void twoBuildsGiveTheSameBytes()
    {
        const QByteArray first = contentsOf(packages_.at(0));
        const QByteArray second = contentsOf(packages_.at(1));
        QVERIFY(!first.isEmpty());
        QCOMPARE(QFileInfo(packages_.at(0)).fileName(), QFileInfo(packages_.at(1)).fileName());
        QVERIFY2(first == second, "the packages differ; diffoscope shows where");
    }

    // Every file of a plain install and the list; none of the Debian package's own.
    void homeInstallListsWhatItMade()
    {
        QStringList files;
        for (const QString &entry : listAfterInstall_) {
            if (!entry.endsWith(u'/'))
                files << entry;
        }
        QStringList expected = installedFiles() << "share/ardenvue/installed-files";
        expected.sort();
        QCOMPARE(files, expected);
        for (const QString &file : debianFiles())
            QVERIFY2(!QFile::exists(local() + "/" + file), qPrintable(file));
        // Folders it made, and none that stood before it.
        QVERIFY(listAfterInstall_.contains("share/ardenvue/autostart/"));
        QVERIFY(listAfterInstall_.contains("share/icons/hicolor/16x16/apps/"));
        for (const char *before : {"share/applications/", "share/icons/hicolor/48x48/apps/", "share/man/man1/", "bin/", "./"})
            QVERIFY2(!listAfterInstall_.contains(before), qPrintable(before));
    }

    void uninstallLeavesTheHomeAsItWas()
    {
        const QString clone = root_.filePath("a-second-clone-elsewhere");
        QVERIFY2(!QFile::exists(clone + "/build"), "the clone that uninstalls has no build tree");
        const Run removed = make(clone, {"uninstall-home"});
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.output));
        QCOMPARE(snapshot(home()), homeBefore_);
    }
};

QTEST_GUILESS_MAIN(PackageBuildTest)
#include "package_build_test.moc"

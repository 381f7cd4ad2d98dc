// The Debian package, built by cpack as `make package` builds it: the files
// of an install under /usr, dependencies read from the program's shared
// libraries, the Qt 6 ones among them, and nothing for lintian to report.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "installed_files.h"
#include "release_records.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace testing;

class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString package_;
    QString unpacked_;

    Run dpkgDeb(const QStringList &arguments) { return run(QStringList{"dpkg-deb"} + arguments); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        const Run packed = run({CPACK_COMMAND, "-G", "DEB", "--config", ARDENVUE_BUILD_DIR "/CPackConfig.cmake", "-B",
                                folder_.path()});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));
        const QStringList packages = QDir(folder_.path()).entryList({"*.deb"});
        QCOMPARE(packages.size(), 1);
        QVERIFY2(packages.first().startsWith("ardenvue_"), qPrintable(packages.first()));
        package_ = folder_.filePath(packages.first());
        unpacked_ = folder_.filePath("unpacked");
        QCOMPARE(dpkgDeb({"--extract", package_, unpacked_}).exitCode, 0);
    }

    // Run as a distribution's reviewer runs it; the overrides the package
    // carries say why each tag they silence is so by design.
    void lintianReportsNothing()
    {
        const QString lintian = QStandardPaths::findExecutable("lintian");
        if (lintian.isEmpty())
            QSKIP("needs lintian (package lintian)");
        const Run checked = run({lintian, "--pedantic", "--fail-on", "error,warning,pedantic", package_});
        QStringList reported;
        for (const QString &line : checked.output.split(u'\n')) {
            if (line.startsWith("E: ") || line.startsWith("W: ") || line.startsWith("P: "))
                reported << line;
        }
        QVERIFY2(checked.exitCode == 0 && reported.isEmpty(), qPrintable(checked.output));
    }

    // The version, the maintainer and the release agree in the control file,
    // the changelog and the metainfo.
    void controlChangelogAndMetainfoAgree()
    {
        const Run control = dpkgDeb({"--field", package_, "Version", "Maintainer"});
        QCOMPARE(control.exitCode, 0);
        const QString version = control.output.section("Version: ", 1).section(u'\n', 0, 0);
        const QString maintainer = control.output.section("Maintainer: ", 1).section(u'\n', 0, 0);
        const ChangelogEntry latest = latestChangelogEntry(gunzipped(unpacked_ + "/usr/" + kChangelog));
        QCOMPARE(latest.package, QString("ardenvue"));
        QCOMPARE(latest.version, version);
        QCOMPARE(latest.maintainer, maintainer);
        const Metainfo read = readMetainfo(unpacked_ + "/usr/" + metainfo());
        QVERIFY(!read.releases.isEmpty());
        const MetainfoRelease &newest = read.releases.first();
        QCOMPARE(newest.version, upstreamVersion(version));
        QCOMPARE(newest.date, latest.date);
        QVERIFY2(!newest.notes.isEmpty(), "the release has no notes");
        QVERIFY2(maintainer.endsWith(" <" + read.updateContact + ">"), qPrintable(maintainer));
    }

    // Without an address from the builder the control file names none, and
    // Qt's Wayland backend is suggested for sessions without XWayland.
    void controlNamesNoAddressNobodyGave()
    {
        const Run control = dpkgDeb({"--field", package_});
        QCOMPARE(control.exitCode, 0);
        const QString homepage = QString(ARDENVUE_HOMEPAGE).isEmpty() ? QString() : "Homepage: " ARDENVUE_HOMEPAGE "\n";
        QCOMPARE(control.output.contains("Homepage: "), !homepage.isEmpty());
        QVERIFY2(control.output.contains(homepage), qPrintable(control.output));
        QVERIFY2(control.output.contains("\nSuggests: qt6-wayland\n"), qPrintable(control.output));
    }

    void dependsNamesTheQtLibraries_data()
    {
        QTest::addColumn<QString>("library");
        for (const char *library : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libc6", "libstdc++6"})
            QTest::newRow(library) << library;
    }
    void dependsNamesTheQtLibraries()
    {
        QFETCH(QString, library);
        const Run depends = dpkgDeb({"--field", package_, "Depends"});
        QCOMPARE(depends.exitCode, 0);
        const QStringList names = depends.output.trimmed().split(", ");
        const bool named = std::any_of(names.begin(), names.end(), [&](const QString &dependency) {
            return dependency.section(u' ', 0, 0) == library;
        });
        QVERIFY2(named, qPrintable(depends.output));
    }

    void controlNamesThePackage()
    {
        const Run control = dpkgDeb({"--field", package_, "Package", "Architecture"});
        QCOMPARE(control.exitCode, 0);
        QVERIFY2(control.output.contains("Package: ardenvue\n"), qPrintable(control.output));
        QVERIFY2(!control.output.contains("Architecture: all"), qPrintable(control.output));
    }

    void contentsAreTheInstalledFilesUnderUsr()
    {
        const Run contents = dpkgDeb({"--contents", package_});
        QCOMPARE(contents.exitCode, 0);
        QStringList files;
        for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u'd'))
                files << line.section(u' ', -1).remove(0, QStringLiteral("./usr/").size());
        }
        files.sort();
        QStringList expected = installedFiles() + debianFiles();
        expected.sort();
        QCOMPARE(files, expected);
    }

    // Packed from a staging folder, the entries still start /usr/bin/ardenvue.
    void entriesStartTheProgramInUsrBin()
    {
        for (const QString &entry : {menuEntry(), loginEntry()}) {
            QFile file(unpacked_ + "/usr/" + entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY2(text.contains("\nExec=/usr/bin/ardenvue\n"), text.constData());
        }
    }
};

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"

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

    // The installed packages of this machine's own architecture that hold a
    // file of that name, as dpkg-query lists them: "name:arch, ...: path".
    static QStringList packagesHolding(const QString &fileName)
    {
        const Run search = run({"dpkg-query", "--search", "*/" + fileName});
        const QString architecture = run({"dpkg", "--print-architecture"}).output.trimmed();
        QStringList holders;
        for (const QString &line : search.output.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.endsWith(u'/' + fileName))
                continue;
            for (const QString &entry : line.section(": ", 0, 0).split(", ")) {
                const QString holder = entry.section(u':', 0, 0);
                const QString holderArchitecture = entry.section(u':', 1);
                if ((holderArchitecture.isEmpty() || holderArchitecture == architecture) && !holders.contains(holder))
                    holders << holder;
            }
        }
        return holders;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // The package is judged, not whoever built it: without DEBEMAIL or a
        // git identity, the builder's login at this host is no address lintian
        // takes. A build that names its maintainer keeps that one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DEBFULLNAME", "Package Test");
        environment.insert("DEBEMAIL", "package-test@example.org");
        const Run packed = run({CPACK_COMMAND, "-G", "DEB", "--config", ARDENVUE_BUILD_DIR "/CPackConfig.cmake", "-B",
                                folder_.path()},
                               environment);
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
        // Its working files go to a folder of the test's, not the machine's /tmp.
        const QString scratch = folder_.filePath("lintian");
        QVERIFY(QDir().mkpath(scratch));
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("LC_ALL", "C.UTF-8");
        environment.insert("HOME", scratch);
        environment.insert("TMPDIR", scratch);
        const Run checked = run({lintian, "--pedantic", "--fail-on", "error,warning,pedantic", package_}, environment);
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

    // The packages that hold these libraries here are named as they are on
    // this release (Debian 13's Qt core library is libqt6core6t64, 12's libqt6core6).
    void dependsNamesThePackagesOfTheLibrariesItLoads_data()
    {
        QTest::addColumn<QString>("library");
        for (const char *library : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libc.so.6", "libstdc++.so.6"})
            QTest::newRow(library) << library;
    }
    void dependsNamesThePackagesOfTheLibrariesItLoads()
    {
        QFETCH(QString, library);
        const QStringList holders = packagesHolding(library);
        QVERIFY2(!holders.isEmpty(), qPrintable("no installed package holds " + library));
        const Run depends = dpkgDeb({"--field", package_, "Depends"});
        QCOMPARE(depends.exitCode, 0);
        QStringList named;
        for (const QString &dependency : depends.output.trimmed().split(u',', Qt::SkipEmptyParts)) {
            for (const QString &alternative : dependency.split(u'|'))
                named << alternative.trimmed().section(u' ', 0, 0);
        }
        const bool dependsOnHolder = std::any_of(holders.begin(), holders.end(),
                                                 [&](const QString &holder) { return named.contains(holder); });
        QVERIFY2(dependsOnHolder, qPrintable(holders.join(", ") + " not in: " + depends.output));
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

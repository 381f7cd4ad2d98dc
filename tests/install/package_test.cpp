// The Debian package, built by cpack as `make package` builds it: the files
// of an install under /usr, and dependencies read from the program's shared
// libraries, the Qt 6 ones among them.
#include "installed_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace testing;

class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString package_;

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
        QCOMPARE(files, installedFiles());
    }

    // Packed from a staging folder, the entries still start /usr/bin/ardenvue.
    void entriesStartTheProgramInUsrBin()
    {
        const QString unpacked = folder_.filePath("unpacked");
        QCOMPARE(dpkgDeb({"--extract", package_, unpacked}).exitCode, 0);
        for (const QString &entry : {menuEntry(), loginEntry()}) {
            QFile file(unpacked + "/usr/" + entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY2(text.contains("\nExec=/usr/bin/ardenvue\n"), text.constData());
        }
    }
};

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"

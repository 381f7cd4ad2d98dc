// Where the settings file lives, for a program laid out as a copy or as an
// install, over real folders: the path chosen, where a save lands, and what
// the next read gives.
#include "application.h"
#include "file_bytes.h"
#include "settings_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using settings::SettingCode;
using Read = std::optional<SettingCode>;
Q_DECLARE_METATYPE(Read)

class SettingsPathTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QByteArray savedConfigHome_;

    QString at(const QString &relative) const { return root_.filePath(relative); }

private Q_SLOTS:
    void initTestCase()
    {
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    }

    void init()
    {
        QVERIFY(root_.isValid());
        QDir(root_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(root_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(at("config")));
    }

    void cleanup()
    {
        settings::setSettingsDirectory(QString());
        qputenv("XDG_CONFIG_HOME", savedConfigHome_);
    }

    // The user's configuration folder is named after the program, not after
    // whichever executable asks.
    void configFolderIsNamedAfterTheProgram()
    {
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), at("config/ardenvue"));
    }

    void pathChoice_data()
    {
        QTest::addColumn<QString>("layout");      // how the program's folder stands
        QTest::addColumn<QByteArray>("beside");   // temp.dat beside the program; null: none
        QTest::addColumn<QString>("config");      // what stands in the user's configuration folder
        QTest::addColumn<QString>("expected");    // where the file is: beside the program, or in the config folder
        QTest::addColumn<Read>("readBefore");     // what the cycle reads before the save
        QTest::addColumn<QString>("inTheWay");    // a file that makes the save fail; empty: the save lands

        const QByteArray none;
        const QString beside = QStringLiteral("beside the program");
        const QString inConfig = QStringLiteral("config folder");

        QTest::newRow("portable without temp.dat: beside the program, made by the save")
            << "portable" << none << "none" << beside << Read(SettingCode::Minutes20) << QString();
        QTest::newRow("portable with temp.dat: that one")
            << "portable" << QByteArray("2\r\n") << "none" << beside << Read(SettingCode::Minutes30) << QString();
        QTest::newRow("portable, with a setting in the config folder: still beside the program")
            << "portable" << none << "folder holding 4" << beside << Read(SettingCode::Minutes20) << QString();
        QTest::newRow("a bin folder without the install's desktop entry is portable")
            << "bin without entry" << none << "none" << beside << Read(SettingCode::Minutes20) << QString();
        QTest::newRow("installed without a config folder: the save makes it")
            << "installed" << none << "none" << inConfig << Read(SettingCode::Minutes20) << QString();
        QTest::newRow("installed without even the config home: the save makes both")
            << "installed" << none << "no config home" << inConfig << Read(SettingCode::Minutes20) << QString();
        QTest::newRow("installed with a config folder: its setting is read and replaced")
            << "installed" << none << "folder holding 4" << inConfig << Read(SettingCode::Minutes60) << QString();
        QTest::newRow("installed with temp.dat beside it: that one, as for a copy")
            << "installed" << QByteArray("2\r\n") << "folder holding 4" << beside << Read(SettingCode::Minutes30)
            << QString();
        QTest::newRow("installed, a file where the config folder should be: the save says so")
            << "installed" << none << "file in its place" << inConfig << Read(SettingCode::Minutes20)
            << "config/ardenvue";
        QTest::newRow("installed, a file where the config home should be: the save says so")
            << "installed" << none << "file in the home's place" << inConfig << Read(SettingCode::Minutes20)
            << "config";
    }
    void pathChoice()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, beside);
        QFETCH(QString, config);
        QFETCH(QString, expected);
        QFETCH(Read, readBefore);
        QFETCH(QString, inTheWay);

        const QString program = at(layout == "portable" ? "ardenvue" : "prefix/bin");
        QVERIFY(QDir().mkpath(program));
        if (layout == "installed")
            writeBytes(at("prefix/share/applications/%1.desktop").arg(ui::kApplicationId), "[Desktop Entry]\n");
        else if (layout == "bin without entry")
            QVERIFY(QDir().mkpath(at("prefix/share/applications")));
        if (!beside.isNull())
            writeBytes(program + "/temp.dat", beside);
        const QByteArray fileBytes = "not a folder";
        if (config == "folder holding 4")
            writeBytes(at("config/ardenvue/temp.dat"), "4\r\n");
        else if (config == "none")
            QVERIFY(QDir().mkpath(at("config")));
        else if (config == "file in its place")
            writeBytes(at("config/ardenvue"), fileBytes);
        else if (config == "file in the home's place")
            writeBytes(at("config"), fileBytes);

        const QString besideFile = program + "/temp.dat";
        const QString configFile = at("config/ardenvue/temp.dat");
        const QString expectedFile = expected == "config folder" ? configFile : besideFile;
        const QString otherFile = expected == "config folder" ? besideFile : configFile;
        const QByteArray otherBefore = readBytes(otherFile);

        // The rule, then what the program does with it: reads at the work
        // stages, and on OK makes the folder and writes.
        const settings::SettingsFolder folder = settings::settingsFolderFor(program);
        QCOMPARE(folder.path + "/temp.dat", expectedFile);
        settings::setSettingsDirectory(folder.path);
        QCOMPARE(settings::ReadSettingCode(), readBefore);

        const QString problem = settings::makeSettingsFolder(folder);
        if (!inTheWay.isEmpty()) {
            const QString said = QDir::toNativeSeparators(at(inTheWay)) + " is a file, not a folder";
            QVERIFY2(problem.contains(said), qPrintable(problem));
            QVERIFY2(problem.contains(QDir::toNativeSeparators(folder.path)), qPrintable(problem));
            // The file in the way is left as it was, and the cycle goes on with the default.
            QCOMPARE(readBytes(at(inTheWay)), fileBytes);
            QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes20));
            return;
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(settings::WriteSettingCode(SettingCode::Minutes45).ok);
        QCOMPARE(readBytes(expectedFile), QByteArray("3\r\n"));
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes45));
        QCOMPARE(readBytes(otherFile), otherBefore);
    }

    // The program itself, run from its build tree, keeps the file beside itself.
    void programInItsBuildTreeIsPortable()
    {
        QCOMPARE(settings::settingsFilePath(), QCoreApplication::applicationDirPath() + "/temp.dat");
        QVERIFY(!settings::settingsFolder().madeOnSave);
    }
};

ARDENVUE_TEST_MAIN(SettingsPathTest)
#include "settings_path_test.moc"

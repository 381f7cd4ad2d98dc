// Where the settings file lives, for a program laid out as a copy or as an
// install, over real folders: the path chosen, where a save lands, and what
// the next read gives.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "file_bytes.h"
#include "settings_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
        writeBytes(at("prefix/share/applications/%1.desktop").arg(ui::kApplicationId), "[Desktop Entry]\n");
        QVERIFY(QDir().mkpath(at("prefix/bin")));
        QCOMPARE(settings::settingsFolderFor(at("prefix/bin")).path, at("config/ardenvue"));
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

    // The installed program in the environments it may meet: an empty or
    // relative variable counts as unset, a home HOME does not name comes from
    // the user's account, and nothing lands in the working folder, fontconfig's
    // cache included: the case's fonts have none yet, so fontconfig writes one
    // wherever it takes the user's cache to be. The cases without a usable
    // HOME run as an unprivileged user, so that nothing can land in / either.
    void pathsFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("user");              // "self", "nobody", or "no account": a user id without one
        QTest::addColumn<QStringList>("environment");   // NAME=value over the case's own; NAME alone: unset
        QTest::addColumn<QString>("settings");          // {root}: the case's folder; {home}: the account's home
        QTest::addColumn<int>("saved");                 // whether a save lands there; -1: not asked
        QTest::addColumn<QString>("runtime");           // how the running copy's folder begins; empty: none

        const QString inHome = "{root}/home/.config/ardenvue/temp.dat";
        // The place follows from the user alone, whatever the environment says;
        // only the case's own user may make it in the case's home.
        const QString given = "{root}/home/.ardenvue-";
        const QString ofItsOwn = given;
        QTest::newRow("XDG_CONFIG_HOME absolute: there")
            << "self" << QStringList{"XDG_CONFIG_HOME={root}/config"} << "{root}/config/ardenvue/temp.dat" << 1
            << given;
        QTest::newRow("XDG_CONFIG_HOME unset: ~/.config") << "self" << QStringList{} << inHome << 1 << given;
        QTest::newRow("XDG_CONFIG_HOME empty: ~/.config")
            << "self" << QStringList{"XDG_CONFIG_HOME="} << inHome << 1 << given;
        QTest::newRow("XDG_CONFIG_HOME relative: ~/.config, not the working folder")
            << "self" << QStringList{"XDG_CONFIG_HOME=config"} << inHome << 1 << given;
        QTest::newRow("XDG_CACHE_HOME relative: no cache in the working folder")
            << "self" << QStringList{"XDG_CACHE_HOME=cache"} << inHome << 1 << given;
        QTest::newRow("XDG_RUNTIME_DIR relative: a folder of its own, not the working folder")
            << "self" << QStringList{"XDG_RUNTIME_DIR=runtime"} << inHome << 1 << ofItsOwn;
        QTest::newRow("XDG_RUNTIME_DIR unset: a folder of its own")
            << "self" << QStringList{"XDG_RUNTIME_DIR"} << inHome << 1 << ofItsOwn;
        QTest::newRow("HOME unset: the account's home")
            << "nobody" << QStringList{"HOME"} << "{home}/.config/ardenvue/temp.dat" << -1 << QString();
        QTest::newRow("HOME relative: the account's home")
            << "nobody" << QStringList{"HOME=home"} << "{home}/.config/ardenvue/temp.dat" << -1 << QString();
        QTest::newRow("HOME and XDG_CONFIG_HOME relative: the account's home")
            << "nobody" << QStringList{"HOME=home", "XDG_CONFIG_HOME=config"} << "{home}/.config/ardenvue/temp.dat"
            << -1 << QString();
        QTest::newRow("HOME unset, no account: the program's own folder")
            << "no account" << QStringList{"HOME"} << "{root}/prefix/bin/temp.dat" << 0 << QString();
    }
    void pathsFromTheEnvironment()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, environment);
        QFETCH(QString, settings);
        QFETCH(int, saved);
        QFETCH(QString, runtime);
        if (user != "self" && (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()))
            QSKIP("another user's cases need root and setpriv (util-linux)");
        uid_t uid = geteuid();
        if (user == "nobody")
            uid = 65534;
        if (user == "no account") {
            for (uid = 64000; getpwuid(uid); ++uid) {
            }
        }
        const passwd *account = getpwuid(uid);
        const QString home = account ? QFile::decodeName(account->pw_dir) : QString();

        // A short folder of its own that the other user can enter, laid out as
        // an install, beside a shared temporary folder and a working folder
        // anyone could write into.
        QTemporaryDir rootFolder(QStringLiteral("/tmp/avsp-XXXXXX"));
        QVERIFY(rootFolder.isValid());
        const QString root = rootFolder.path();
        const QString program = root + "/prefix/bin/ardenvue";
        writeBytes(root + "/prefix/share/applications/" + ui::kApplicationId + ".desktop", "[Desktop Entry]\n");
        for (const char *folder : {"prefix/bin", "home", "runtime", "shared", "work", "work/runtime", "fonts"})
            QVERIFY(QDir().mkpath(root + "/" + folder));
        writeBytes(root + "/fonts.conf", QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                                       "  <dir>%1/fonts</dir>\n"
                                                       "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                                                       "  <cachedir>~/.fontconfig</cachedir>\n</fontconfig>\n")
                                             .arg(root)
                                             .toUtf8());
        QVERIFY(QFile::copy(ARDENVUE_PATH_PROBE, program));
        const auto mode = [&](const QString &path, mode_t bits) {
            return chmod(QFile::encodeName(root + path).constData(), bits) == 0;
        };
        QVERIFY(mode("", 0755) && mode("/runtime", 0700) && mode("/work/runtime", 0700) && mode("/shared", 01777)
                && mode("/work", 0777));
        const QStringList workBefore = QDir(root + "/work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const bool rootConfigBefore = QFileInfo::exists("/.config");

        QProcessEnvironment variables;
        variables.insert("PATH", qEnvironmentVariable("PATH"));
        variables.insert("QT_QPA_PLATFORM", "offscreen");
        variables.insert("TMPDIR", root + "/shared");
        variables.insert("HOME", root + "/home");
        variables.insert("XDG_RUNTIME_DIR", root + "/runtime");
        variables.insert("FONTCONFIG_FILE", root + "/fonts.conf");
        for (const QString &variable : environment) {
            QString value = variable.section('=', 1);
            if (variable.contains('='))
                variables.insert(variable.section('=', 0, 0), value.replace("{root}", root));
            else
                variables.remove(variable);
        }
        QProcess probe;
        probe.setProcessEnvironment(variables);
        probe.setWorkingDirectory(root + "/work");
        const QStringList sources{root + "/run-user", root + "/home"};
        if (user == "self")
            probe.start(program, sources);
        else
            probe.start("setpriv", QStringList{QStringLiteral("--reuid=%1").arg(uid),
                                               QStringLiteral("--regid=%1").arg(uid), "--clear-groups", program}
                                       + sources);
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        const QStringList said = QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n');
        QCOMPARE(said.size(), 4);

        const auto expand = [&](QString path) {
            return path.replace("{root}", root).replace("{home}", home).replace("{uid}", QString::number(uid));
        };
        QCOMPARE(said[0], "settings " + expand(settings));
        QVERIFY2(!said[0].contains("//"), qPrintable(said[0]));
        if (saved >= 0)
            QCOMPARE(said[1], saved ? QString("saved yes") : QString("saved no"));
        if (saved == 1)
            QCOMPARE(readBytes(expand(settings)), QByteArray("3\r\n"));
        if (runtime.isEmpty())
            QCOMPARE(said[2], QString("runtime "));
        else
            QVERIFY2(said[2].startsWith("runtime " + expand(runtime)), qPrintable(said[2]));
        QCOMPARE(QDir(root + "/work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), workBefore);
        QCOMPARE(QFileInfo::exists("/.config"), rootConfigBefore);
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

// `cmake --install` into a staging folder (DESTDIR), as a packager runs it:
// every file where it belongs and nothing else, the entries, metainfo,
// copyright file and manual page as their readers see them, and the installed
// program started from its menu entry, keeping its setting in the user's
// configuration folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copyright_file.h"
#include "installed_files.h"
#include "release_records.h"
#include "window_watch.h"
#include "x_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <memory>

using namespace std::chrono_literals;
using namespace testing;

namespace {

// The keys of a desktop entry's [Desktop Entry] group.
std::map<QString, QString> readEntry(const QString &path)
{
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QLatin1StringView("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            keys[line.section(u'=', 0, 0)] = line.section(u'=', 1);
    }
    return keys;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1StringView(name));
}

// A manual page as `man -l` shows it, at 80 columns; empty without man.
QString renderedManualPage(const QString &page)
{
    if (tool("man").isEmpty())
        return {};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    environment.insert("LC_ALL", "C.UTF-8");
    const Run shown = run({tool("man"), "-l", page}, environment);
    return shown.exitCode == 0 ? shown.output : QString();
}

// The lines under one heading of a rendered manual page.
QString sectionOf(const QString &rendered, const QString &heading)
{
    QString under;
    bool inSection = false;
    for (const QString &line : rendered.split(u'\n')) {
        if (!line.isEmpty() && !line.front().isSpace())
            inSection = line == heading;
        else if (inSection)
            under += line + u'\n';
    }
    return under;
}

// Folders for one run of the installed program, as a user's session has them.
struct Session {
    QTemporaryDir root;
    QString config() const { return root.filePath("config"); }
    QString runtime() const { return root.filePath("runtime"); }
    QString home() const { return root.filePath("home"); }
    bool make() const
    {
        return root.isValid() && QDir().mkpath(config()) && QDir().mkpath(home()) && QDir().mkpath(runtime())
            && QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList variables() const
    {
        return {"XDG_CONFIG_HOME=" + config(), "XDG_RUNTIME_DIR=" + runtime(), "HOME=" + home()};
    }
};

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir stage_;
    QString prefix() const { return stage_.filePath("usr"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(stage_.isValid());
        QVERIFY(install(stage_.path(), "/usr"));
    }

    void everyFileLandsAndNothingElse()
    {
        QStringList expected;
        for (const QString &file : installedFiles())
            expected << "usr/" + file;
        QCOMPARE(filesUnder(stage_.path()), expected);
        QVERIFY(QFileInfo(prefix() + "/bin/ardenvue").isExecutable());
    }

    void iconHasEachSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : kIconSizes)
            QTest::addRow("%dx%d", size, size) << size;
    }
    void iconHasEachSize()
    {
        QFETCH(int, size);
        const QImage icon(prefix() + "/" + iconFile(size));
        QCOMPARE(icon.size(), QSize(size, size));
        // A round drawing on a transparent ground, not a square of white.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }

    void entryPassesItsValidator_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("menu entry") << menuEntry();
        QTest::newRow("login entry") << loginEntry();
    }
    void entryPassesItsValidator()
    {
        QFETCH(QString, entry);
        if (tool("desktop-file-validate").isEmpty())
            QFAIL("desktop-file-validate is not installed (scripts/setup.sh test installs desktop-file-utils)");
        const Run checked = run({tool("desktop-file-validate"), prefix() + "/" + entry});
        // Warnings and hints count too: they leave the exit code at 0.
        QVERIFY2(checked.exitCode == 0 && checked.output.trimmed().isEmpty(), qPrintable(checked.output));
    }

    // Online, the validator tries every address the metainfo names.
    void metainfoPassesItsValidator_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("offline") << QStringList{"--no-net"};
        QTest::newRow("online") << QStringList{};
    }
    void metainfoPassesItsValidator()
    {
        QFETCH(QStringList, options);
        if (tool("appstreamcli").isEmpty())
            QFAIL("appstreamcli is not installed (scripts/setup.sh test installs appstream)");
        const Run checked = run(QStringList{tool("appstreamcli"), "validate", "--strict"} + options
                                << prefix() + "/" + metainfo());
        // A build given no home page names none, by design; AppStream 1.0
        // warns of that, where 0.16 does not know the tag to be overridden.
        QStringList issues;
        for (const QString &line : checked.output.split(u'\n')) {
            if (line.size() > 3 && QStringLiteral("EWIP").contains(line.front()) && line.at(1) == u':')
                issues << line.section(QStringLiteral(": "), 2, 2).trimmed();
        }
        const bool onlyNoHomePage = QString(ARDENVUE_HOMEPAGE).isEmpty() && !issues.isEmpty()
            && issues.count(QStringLiteral("url-homepage-missing")) == issues.size();
        QVERIFY2(checked.exitCode == 0 || onlyNoHomePage, qPrintable(checked.output));
    }

    // The metainfo names the installed menu entry, screenshots that we keep,
    // and no address but those the builder gave.
    void metainfoPointsAtOurFiles()
    {
        const Metainfo read = readMetainfo(prefix() + "/" + metainfo());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.launchables, QStringList{QFileInfo(menuEntry()).fileName()});
        QCOMPARE(read.images.isEmpty(), QString(ARDENVUE_SCREENSHOTS).isEmpty());
        for (const QString &image : read.images) {
            const QString kept = image.section("/docs/screenshots/", 1);
            QVERIFY2(!kept.isEmpty() && QFile::exists(ARDENVUE_SOURCE_DIR "/docs/screenshots/" + kept), qPrintable(image));
        }
        std::map<QString, QString> given;
        if (!QString(ARDENVUE_HOMEPAGE).isEmpty())
            given["homepage"] = ARDENVUE_HOMEPAGE;
        if (!QString(ARDENVUE_BUGTRACKER).isEmpty())
            given["bugtracker"] = ARDENVUE_BUGTRACKER;
        QVERIFY(read.urls == given);
        // A software centre's search finds the program by the menu's words.
        const QString keywords = readEntry(prefix() + "/" + menuEntry()).at("Keywords");
        QCOMPARE(read.keywords.join(u';') + u';', keywords);
    }

    // The developer a software centre shows is the one who holds the copyright.
    void metainfoNamesTheCopyrightHolder()
    {
        const Metainfo read = readMetainfo(prefix() + "/" + metainfo());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.projectLicence, QString("GPL-3.0-or-later"));
        QFile installed(prefix() + "/" + kCopyright);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        const CopyrightFile copyright = readCopyrightFile(QString::fromUtf8(installed.readAll()));
        QVERIFY(!copyright.files.empty());
        const QString holder = copyright.files.front().value("Copyright");
        QVERIFY2(!read.developer.isEmpty() && holder.endsWith(" " + read.developer), qPrintable(holder));
        QVERIFY2(read.updateContact.contains(u'@'), qPrintable(read.updateContact));
    }

    // The copyright file reads as DEP-5: the program and its pictures under
    // the GPL, each font built into it under its own licence.
    void copyrightFileIsMachineReadable()
    {
        QFile installed(prefix() + "/" + kCopyright);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        const CopyrightFile copyright = readCopyrightFile(QString::fromUtf8(installed.readAll()));
        QVERIFY2(copyright.problems.isEmpty(), qPrintable(copyright.problems.join(u'\n')));
        QVERIFY(!copyright.header.value("Upstream-Name").isEmpty());
        QCOMPARE(copyright.licenceOf("app/main.cpp"), QString("GPL-3.0-or-later"));
    }

    void everySourceFileHasItsLicence_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("font");
        const QDir source(ARDENVUE_SOURCE_DIR);
        QDirIterator it(source.filePath("assets"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = source.relativeFilePath(it.next());
            if (!file.contains("/COPYRIGHT.") && !file.endsWith("CMakeLists.txt"))
                QTest::newRow(qPrintable(file)) << file << file.startsWith("assets/fonts/");
        }
    }
    void everySourceFileHasItsLicence()
    {
        QFETCH(QString, file);
        QFETCH(bool, font);
        QFile installed(prefix() + "/" + kCopyright);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        const QString licence = readCopyrightFile(QString::fromUtf8(installed.readAll())).licenceOf(file);
        if (font)
            QVERIFY2(!licence.isEmpty() && licence != "GPL-3.0-or-later", qPrintable(file + ": " + licence));
        else
            QCOMPARE(licence, QString("GPL-3.0-or-later"));
    }

    void manualPageFormatsWithoutWarnings()
    {
        if (tool("groff").isEmpty())
            QSKIP("needs groff (package groff-base)");
        const QByteArray page = gunzipped(prefix() + "/" + kManualPage);
        QVERIFY(!page.isEmpty());
        const Run formatted = run({tool("groff"), "-ww", "-z", "-man"}, QProcessEnvironment::systemEnvironment(), page);
        QVERIFY2(formatted.exitCode == 0 && formatted.output.isEmpty(), qPrintable(formatted.output));
    }

    void manualPageSays_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("words");  // a pattern, over whole lines
        QTest::newRow("what it is") << "NAME" << "ardenvue - eye-break reminder";
        QTest::newRow("that it takes no options") << "OPTIONS" << "takes no options";
        QTest::newRow("how to end it") << "ENDING ARDENVUE" << "^ +pkill -u \"\\$USER\" -x ardenvue$";
        QTest::newRow("where to start it") << "DIAGNOSTICS" << "start it in your desktop session\\.$";
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME"})
            QTest::addRow("the environment variable %s", variable) << "ENVIRONMENT" << QString("^ +%1$").arg(variable);
        QTest::newRow("where the setting lives") << "FILES" << "^ +~/\\.config/ardenvue/temp\\.dat$";
        QTest::newRow("the login entry of a /usr install")
            << "FILES" << "^ +/usr/share/ardenvue/autostart/org\\.ardenvue\\.Ardenvue\\.desktop$";
    }
    void manualPageSays()
    {
        QFETCH(QString, section);
        QFETCH(QString, words);
        if (tool("man").isEmpty())
            QSKIP("needs man (package man-db)");
        const QString text = renderedManualPage(prefix() + "/" + kManualPage);
        const QString under = sectionOf(text, section);
        const QRegularExpression pattern(words, QRegularExpression::MultilineOption);
        QVERIFY2(pattern.match(under).hasMatch(), qPrintable(section + ":\n" + under));
    }

    // A prefix of one's own: the manual page names that install's login entry.
    void manualPageNamesItsOwnInstallsLoginEntry()
    {
        if (tool("man").isEmpty())
            QSKIP("needs man (package man-db)");
        QTemporaryDir destdir;
        QVERIFY(destdir.isValid() && install(destdir.path(), "/opt/ardenvue"));
        const QString files = sectionOf(renderedManualPage(destdir.path() + "/opt/ardenvue/" + kManualPage), "FILES");
        QVERIFY2(files.contains("/opt/ardenvue/share/ardenvue/autostart/" + QFileInfo(loginEntry()).fileName()),
                 qPrintable(files));
    }

    void entriesStartTheInstalledProgram_data()
    {
        QTest::addColumn<QString>("installPrefix");
        QTest::newRow("package prefix /usr") << "/usr";
        QTest::newRow("a prefix of one's own") << "/opt/ardenvue";
    }
    void entriesStartTheInstalledProgram()
    {
        QFETCH(QString, installPrefix);
        QTemporaryDir destdir;
        QVERIFY(destdir.isValid() && install(destdir.path(), installPrefix));
        const QString program = installPrefix + "/bin/ardenvue";
        const auto menu = readEntry(destdir.path() + installPrefix + "/" + menuEntry());
        const auto login = readEntry(destdir.path() + installPrefix + "/" + loginEntry());
        QCOMPARE(menu.at("Exec"), program);
        QCOMPARE(login.at("Exec"), program);
        QCOMPARE(login.at("TryExec"), program);  // a copy left after removal starts nothing
        QCOMPARE(menu.at("Icon"), QString(ui::kApplicationId));
        QCOMPARE(login.at("Icon"), QString(ui::kApplicationId));
        QVERIFY(QFileInfo(destdir.path() + program).isExecutable());
    }

    // Started from its menu entry's Exec, the staged program shows its main
    // window, and without an OK writes no setting anywhere.
    void programStartsFromItsMenuEntry()
    {
        if (!harness::XServer::available(harness::XServer::WindowManager::Absent))
            QSKIP("needs Xvfb (scripts/setup.sh test)");
        const QString exec = readEntry(prefix() + "/" + menuEntry()).at("Exec");
        Session session;
        QVERIFY(session.make());
        harness::XServer server(harness::XServer::WindowManager::Absent);
        harness::WindowWatch watch(server.display());
        std::vector<std::string> environment;
        for (const QString &variable : session.variables())
            environment.push_back(variable.toStdString());
        harness::ChildProcess program({
            .arguments = {(stage_.path() + exec).toStdString()},
            .display = server.display(),
            .workingDirectory = session.home().toStdString(),
            .environment = environment,
        });
        QVERIFY2(watch.waitForEvent("Ardenvue", true, 0, 30s), "no main window from the installed program");
        QVERIFY(watch.waitForEvent("Form9", true, 0, 5s));
        QVERIFY(program.isRunning());
        program.stop();
        QCOMPARE(filesUnder(session.config()), QStringList());
        QVERIFY(!QFile::exists(prefix() + "/bin/temp.dat"));
    }

    // The settings window and the cycle, run from the installed layout by a
    // probe that stands beside the installed program.
    void installedSettingsLiveInTheUsersConfigFolder()
    {
        QTemporaryDir destdir;
        QVERIFY(destdir.isValid() && install(destdir.path(), "/usr"));
        const QString probe = destdir.path() + "/usr/bin/installed_settings_probe";
        QVERIFY(QFile::copy(ARDENVUE_PROBE, probe));
        Session session;
        QVERIFY(session.make());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : session.variables())
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        const Run probed = run({probe}, environment);
        QVERIFY2(probed.exitCode == 0, qPrintable(probed.output));
        QVERIFY(!QFile::exists(destdir.path() + "/usr/bin/temp.dat"));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"

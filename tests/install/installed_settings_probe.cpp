// Run by the install test from the bin folder of a staged install, beside the
// installed program, so that the program's own rule finds an install: the
// settings window's OK writes into $XDG_CONFIG_HOME/ardenvue, and the break
// cycle reads the choice back from there.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "settings_user.h"
#include "test_main.h"
#include "virtual_clock.h"

#include <QTemporaryDir>

using namespace testing;

// Each test begins with no config folder, because init() removes it, and drives the settings
// window through SettingsUser on a VirtualClock. One follows a choice from OK into the file and on
// into a CycleRig; the other blocks the folder with a plain file and reads the message that
// results.
class InstalledSettingsProbe : public QObject {
    Q_OBJECT

    static QString configFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/ardenvue"; }

    // The marker tells a file that cannot be opened from an empty one when a comparison fails.
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the variable configFolder() would be "/ardenvue", and init() would delete that
        // path recursively.
        QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"), "run by the install test");
    }

    void init()
    {
        QDir(configFolder()).removeRecursively();
        // removeRecursively() does not remove a plain file, such as the blocker the last test
        // leaves at this path.
        QFile::remove(configFolder());
    }

    void cleanup()
    {
        // deleteLater() waits for an event loop, so pending deletions are carried out here before
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void okSavesIntoTheConfigFolderAndTheCycleReadsItBack()
    {
        const QString file = configFolder() + "/temp.dat";
        QCOMPARE(settings::settingsFilePath(), file);
        QVERIFY(!QFileInfo::exists(configFolder()));
        {
            // The block destroys the windows before the file is read and the cycle starts.
            VirtualClock clock;
            ui::Windows windows(clock);
            SettingsUser user(windows, configFolder());
            for (const char *step : {"open settings", "select 45 Minutes", "OK"})
                user.act(step);
            QCOMPARE(visibleWindows(), QStringList());
        }
        QCOMPARE(bytes(file), QByteArray("3\r\n"));
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/temp.dat"));

        // 45 minutes: the work stage armed at 63 s waits 135 s.
        CycleRig rig;
        rig.start();
        // 100 s falls within that wait, which lasts until 198 s, so the work stage is still
        // enabled.
        rig.runUntil(100000);
        QCOMPARE(rig.enabledStage(), 3);
        QCOMPARE(rig.enabledInterval(), 135000);
    }

    void aFileWhereTheFolderShouldBeIsReported()
    {
        QFile blocker(configFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QCOMPARE(blocker.write("not a folder"), 12);
        // Closing flushes the twelve bytes to disk, where the last comparison expects them
        // unchanged.
        blocker.close();

        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, configFolder());
        for (const char *step : {"open settings", "select 60 Minutes", "OK"})
            user.act(step);
        QMessageBox *box = visibleMessageBox();
        QVERIFY2(box, "a save that cannot make its folder closed silently");
        QCOMPARE(box->windowTitle(), QString("Settings not saved"));
        const QString shown = box->text() + "\n" + box->informativeText();
        QVERIFY2(shown.contains("\"60 Minutes\" could not be saved"), qPrintable(shown));
        QVERIFY2(shown.contains(configFolder() + "/temp.dat"), qPrintable(shown));
        QVERIFY2(shown.contains(configFolder() + " is a file, not a folder"), qPrintable(shown));
        user.act("dismiss message");
        // A failed save leaves the settings window open, so it is unloaded below while its clock
        // still exists.
        QCOMPARE(visibleWindows(), QStringList{"Form4"});
        QCOMPARE(bytes(configFolder()), QByteArray("not a folder"));
        windows.unload<settings::Form4>();
    }
};

ARDENVUE_TEST_MAIN(InstalledSettingsProbe)
#include "installed_settings_probe.moc"

// The settings and confirmation windows, driven by clicks and keys over the
// real settings file in a temporary folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "documents.h"
#include "settings_user.h"
#include "test_main.h"
#include "virtual_clock.h"

#include "file_bytes.h"
#include "run_on_small_disk.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <pwd.h>

using namespace testing;

namespace {

// The number after the last code: a number, but no code.
const QByteArray kPastTheLastCode = QByteArray::number(qsizetype(settings::kCodes.size()) + 1);

// Falls back to the number where the system has no account for the user, so expected texts can be
// built on such machines too. The name is copied at once, because getpwuid returns storage that a
// later call may overwrite.
QString userName(uid_t user)
{
    const passwd *account = getpwuid(user);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(user);
}

// Takes the expected wording from the C library instead of spelling it out, so the comparison
// follows the platform the test runs on.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Most tests are tables: a _data slot lists the rows, and the slot of the same name runs once for
// each. QTest calls init and cleanup around every row, so each starts with an empty folder and
// must end with no window on screen. The click and key tables share one set of columns and one
// runner, runScenario.
class SettingsWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    // The order here is the order in which each row streams its values. QTest checks the types at
    // run time, so a new column means extending every row of clicks_data and keys_data as well.
    void scenarioColumns()
    {
        QTest::addColumn<QByteArray>("stored");    // null: no settings file
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("onScreen");
        QTest::addColumn<QString>("selected");     // in the settings window
        QTest::addColumn<QByteArray>("bytes");     // in the file afterwards
    }

    // Plays one row: prepares the file, performs the steps, then compares windows, selection and
    // file. For example, stored "1", then "select 30 Minutes", "Cancel" and "No" must end with
    // Form4 alone, "30 Minutes" selected and the file still holding "1".
    void runScenario()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, onScreen);
        QFETCH(QString, selected);
        QFETCH(QByteArray, bytes);

        // Null and empty differ here: a null array leaves the folder without a file, while an
        // empty one would create a file of zero bytes.
        if (!stored.isNull())
            storeBytes(stored);
        // Declaration order matters: the windows are built on the clock and the user refers to the
        // windows, so they have to be destroyed in the reverse order.
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        for (const QString &step : steps) {
            user.act(step);
            // A failed check inside act returns from act alone. Without this test the remaining
            // steps would run on a wrong state and bury the first failure under later ones.
            if (QTest::currentTestFailed())
                return;
        }
        // Read after the last step only, so a row says nothing about the states in between; a
        // state worth checking needs a row that stops there.
        QCOMPARE(visibleWindows(), onScreen);
        QCOMPARE(selection(windows), selected);
        QCOMPARE(fileState(), bytes);
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the previous QTemporaryDir also removes its folder from disk, so nothing that
        // a row stored reaches the next one.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Set again before every row, because "folder gone" points the global directory at a
        // subfolder. When a small disk is in use the settings file lives there, while notes and
        // the missing folders stay under dir_.
        settings::setSettingsDirectory(smallDisk().isEmpty() ? dir_->path() : smallDisk());
    }

    // Runs after the test's own locals are destroyed, so a window still visible here was not taken
    // down with its Windows object. Deferred deletions go first, as a window waiting for one is
    // already finished with.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(visibleWindows().isEmpty(), "a window outlived its test");
    }

    void clicks_data()
    {
        scenarioColumns();
        // Expected lists are compared with the sorted result of visibleWindows, so Form4 has to
        // stand before Form5, and both before the message box.
        const QStringList settingsOnly{"Form4"};
        const QStringList both{"Form4", "Form5"};
        const QStringList none;

        // Loading: the stored code picks the option.
        QTest::newRow("stored 1 selects 20 Minutes") << QByteArray("1\r\n") << QStringList{"open settings"}
                                                     << settingsOnly << "20 Minutes" << QByteArray("1\r\n");
        QTest::newRow("stored 2 selects 30 Minutes") << QByteArray("2\r\n") << QStringList{"open settings"}
                                                     << settingsOnly << "30 Minutes" << QByteArray("2\r\n");
        QTest::newRow("stored 3 selects 45 Minutes") << QByteArray("3\r\n") << QStringList{"open settings"}
                                                     << settingsOnly << "45 Minutes" << QByteArray("3\r\n");
        QTest::newRow("stored 4 selects 60 Minutes") << QByteArray("4\r\n") << QStringList{"open settings"}
                                                     << settingsOnly << "60 Minutes" << QByteArray("4\r\n");
        // A number that is no code leaves every option clear, unlike a file without a number, for
        // which the rows below expect "20 Minutes". The two cases must stay apart, or an unknown
        // stored value would look like a choice.
        QTest::newRow("stored 0 selects nothing") << QByteArray("0\r\n") << QStringList{"open settings"}
                                                  << settingsOnly << kNoneSelected << QByteArray("0\r\n");
        QTest::newRow("stored 2.5 selects nothing") << QByteArray("2.5\r\n") << QStringList{"open settings"}
                                                    << settingsOnly << kNoneSelected << QByteArray("2.5\r\n");
        // The null array means no file is stored. The expected kMissing also checks that opening
        // the window does not create one.
        QTest::newRow("no settings file selects the 20 Minutes in force")
            << QByteArray() << QStringList{"open settings"} << settingsOnly << "20 Minutes" << kMissing;
        QTest::newRow("text in the file selects the 20 Minutes in force")
            << QByteArray("abc\r\n") << QStringList{"open settings"} << settingsOnly << "20 Minutes"
            << QByteArray("abc\r\n");
        // The directory has to be in place before the window opens, since the file is read at
        // opening.
        QTest::newRow("unreadable file selects the 20 Minutes in force")
            << QByteArray() << QStringList{"directory at the file's path", "open settings"} << settingsOnly
            << "20 Minutes" << kDirectory;
        // Opening a pipe for reading can wait for a writer, so this row also shows that the
        // settings window comes up without one.
        QTest::newRow("named pipe at the file's path selects the 20 Minutes in force")
            << QByteArray() << QStringList{"named pipe at the file's path", "open settings"} << settingsOnly
            << "20 Minutes" << kNamedPipe;

        // OK stores the selection and closes.
        QTest::newRow("45 Minutes and OK writes 33 0D 0A where no file was")
            << QByteArray() << QStringList{"open settings", "select 45 Minutes", "OK"} << none << kClosed
            << QByteArray("\x33\x0d\x0a");
        // Starts from a code followed by extra text and a second line. The 3 is read, and OK must
        // leave exactly "3" with CR LF, with neither the old tail nor the 9 behind it.
        QTest::newRow("OK without a change rewrites the stored code alone")
            << QByteArray("3,old tail\r\n9\r\n") << QStringList{"open settings", "OK"} << none << kClosed
            << QByteArray("3\r\n");
        QTest::newRow("60 Minutes stored by OK is selected at the next opening")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 60 Minutes", "OK", "open settings"}
            << settingsOnly << "60 Minutes" << QByteArray("4\r\n");
        // With nothing selected there is no code to store, so OK closes the window without
        // touching a value it does not know.
        QTest::newRow("OK with nothing selected leaves the bytes untouched")
            << kPastTheLastCode + "\r\n" << QStringList{"open settings", "OK"} << none << kClosed
            << kPastTheLastCode + "\r\n";

        // Cancel asks; No goes back to the unsaved choice, Yes gives it up.
        QTest::newRow("Cancel opens the confirmation beside the choice")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 30 Minutes", "Cancel"} << both
            << "30 Minutes" << QByteArray("1\r\n");
        // visibleWindows lists every top-level window, so a second confirmation would appear as a
        // second Form5 and break the comparison.
        QTest::newRow("Cancel twice opens one confirmation")
            << QByteArray("1\r\n") << QStringList{"open settings", "Cancel", "Cancel"} << both << "20 Minutes"
            << QByteArray("1\r\n");
        QTest::newRow("No keeps the unsaved choice")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 30 Minutes", "Cancel", "No"}
            << settingsOnly << "30 Minutes" << QByteArray("1\r\n");
        QTest::newRow("No then OK stores the kept choice")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 30 Minutes", "Cancel", "No", "OK"} << none
            << kClosed << QByteArray("2\r\n");
        // The file changes to 4 while the confirmation is open. A window that read it again would
        // show "60 Minutes", so "45 Minutes" proves that the unsaved choice was kept.
        QTest::newRow("No does not read the file again")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 45 Minutes", "Cancel", "file holds 4", "No"} << settingsOnly
            << "45 Minutes" << QByteArray("4\r\n");
        QTest::newRow("Yes closes both and stores nothing")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 30 Minutes", "Cancel", "Yes"} << none
            << kClosed << QByteArray("1\r\n");
        // The stored 1 gives "20 Minutes" again; "30 Minutes" here would mean that the abandoned
        // choice lived on in a reused window.
        QTest::newRow("after Yes the next opening shows the stored code")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 30 Minutes", "Cancel", "Yes", "open settings"} << settingsOnly
            << "20 Minutes" << QByteArray("1\r\n");

        // OK while the confirmation is open.
        QTest::newRow("OK while confirming stores and leaves the confirmation")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 45 Minutes", "Cancel", "OK"}
            << QStringList{"Form5"} << kClosed << QByteArray("3\r\n");
        // OK has already written 3 and closed the settings window, so Yes finds nothing left to
        // give up and must not undo the write.
        QTest::newRow("Yes after that OK only closes itself")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 45 Minutes", "Cancel", "OK", "Yes"}
            << none << kClosed << QByteArray("3\r\n");
        // Three values tell the possible sources apart: 45 was chosen and stored as 3, and 4 was
        // then put in the file. Only a window that reads the file on opening shows "60 Minutes".
        QTest::newRow("No after that OK opens a fresh window that reads the file")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 45 Minutes", "Cancel", "OK", "file holds 4", "No"}
            << settingsOnly << "60 Minutes" << QByteArray("4\r\n");

        // Opening the open window again.
        QTest::newRow("opening again keeps the unsaved choice and reads nothing")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 45 Minutes", "file holds 4", "open settings"} << settingsOnly
            << "45 Minutes" << QByteArray("4\r\n");

        // Closing through the window frame writes nothing.
        QTest::newRow("closing the settings window through its frame stores nothing")
            << QByteArray("1\r\n") << QStringList{"open settings", "select 45 Minutes", "close settings"} << none
            << kClosed << QByteArray("1\r\n");
        // The choice of 45 Minutes was never stored, so the reopened window has to come from the
        // file's 1 and not from what was on screen before.
        QTest::newRow("after closing through the frame the next opening reads the file")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 45 Minutes", "close settings", "open settings"} << settingsOnly
            << "20 Minutes" << QByteArray("1\r\n");
        // Closing the confirmation by its frame counts as No: the settings window stays with its
        // choice and nothing is written.
        QTest::newRow("closing the confirmation through its frame keeps the choice")
            << QByteArray("1\r\n")
            << QStringList{"open settings", "select 45 Minutes", "Cancel", "close confirmation"} << settingsOnly
            << "45 Minutes" << QByteArray("1\r\n");

        // A write that fails keeps the window and the choice, and says so.
        QTest::newRow("folder gone: OK keeps the choice and says so")
            << QByteArray() << QStringList{"folder gone", "open settings", "select 45 Minutes", "OK"}
            << QStringList{"Form4", kMessageBox} << "45 Minutes" << kMissing;
        // The path is taken by a directory, so the write cannot succeed. The row expects the
        // directory to remain, which rules out clearing the way by removing it.
        QTest::newRow("directory at the file's path: OK keeps the choice and says so")
            << QByteArray() << QStringList{"directory at the file's path", "open settings", "select 45 Minutes", "OK"}
            << QStringList{"Form4", kMessageBox} << "45 Minutes" << kDirectory;
        QTest::newRow("named pipe at the file's path: OK keeps the choice and the pipe, and says so")
            << QByteArray() << QStringList{"named pipe at the file's path", "open settings", "select 45 Minutes", "OK"}
            << QStringList{"Form4", kMessageBox} << "45 Minutes" << kNamedPipe;
        // The first OK fails because the folder was never created. Once "folder back" makes it,
        // the same window and choice are enough for the second OK to store 3.
        QTest::newRow("after the message, OK once the folder is back stores")
            << QByteArray()
            << QStringList{"folder gone", "open settings", "select 45 Minutes", "OK", "dismiss message",
                           "folder back", "OK"}
            << none << kClosed << QByteArray("3\r\n");
        // A second message box has to appear after the first was dismissed, so a repeated failure
        // is reported again and not swallowed.
        QTest::newRow("after the message, OK while the directory stands fails again")
            << QByteArray()
            << QStringList{"directory at the file's path", "open settings", "select 30 Minutes", "OK",
                           "dismiss message", "OK"}
            << QStringList{"Form4", kMessageBox} << "30 Minutes" << kDirectory;
        // The directory is removed before Cancel, so a write by Cancel or Yes would now succeed
        // and show up as a file. kMissing proves that neither one wrote.
        QTest::newRow("after the message, Cancel and Yes give the choice up")
            << QByteArray()
            << QStringList{"directory at the file's path", "open settings", "select 30 Minutes", "OK",
                           "dismiss message", "remove that directory", "Cancel", "Yes"}
            << none << kClosed << kMissing;
        // The message is not dismissed in this row, so an empty screen means that Yes takes down
        // the message box along with both windows.
        QTest::newRow("a failed OK while confirming, then Yes, closes everything")
            << QByteArray()
            << QStringList{"directory at the file's path", "open settings", "select 30 Minutes", "Cancel", "OK", "Yes"}
            << none << kClosed << kDirectory;
    }
    void clicks() { runScenario(); }

    void keys_data()
    {
        scenarioColumns();
        const QStringList settingsOnly{"Form4"};
        const QStringList both{"Form4", "Form5"};
        const QStringList none;
        // Rows append their keys to this list, so every key test begins with a freshly opened
        // window and with the focus wherever opening put it.
        const QStringList open{"open settings"};

        // The focus starts on the selected option, or on "20 Minutes" when none is.
        QTest::newRow("with nothing selected Space selects the first option")
            << QByteArray("5\r\n") << open + QStringList{"key Space"} << settingsOnly << "20 Minutes"
            << QByteArray("5\r\n");
        // Space on an option that is already selected must not clear it, as it would with a check
        // box.
        QTest::newRow("Space keeps the stored option") << QByteArray("3\r\n") << open + QStringList{"key Space"}
                                                       << settingsOnly << "45 Minutes" << QByteArray("3\r\n");
        QTest::newRow("Down selects the next option") << QByteArray("1\r\n") << open + QStringList{"key Down"}
                                                      << settingsOnly << "30 Minutes" << QByteArray("1\r\n");
        QTest::newRow("Right selects the next option") << QByteArray("1\r\n") << open + QStringList{"key Right"}
                                                       << settingsOnly << "30 Minutes" << QByteArray("1\r\n");
        QTest::newRow("Down from the stored option selects the one after it")
            << QByteArray("3\r\n") << open + QStringList{"key Down"} << settingsOnly << "60 Minutes"
            << QByteArray("3\r\n");
        QTest::newRow("Down three times reaches 60 Minutes")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Down", "key Down"} << settingsOnly
            << "60 Minutes" << QByteArray("1\r\n");
        // The arrows treat the four options as a ring: Up from "20 Minutes" lands on "60 Minutes"
        // instead of staying put.
        QTest::newRow("Up from the first option wraps round to the last")
            << QByteArray("1\r\n") << open + QStringList{"key Up"} << settingsOnly << "60 Minutes"
            << QByteArray("1\r\n");
        QTest::newRow("Up from the stored option selects the one before it")
            << QByteArray("2\r\n") << open + QStringList{"key Up"} << settingsOnly << "20 Minutes"
            << QByteArray("2\r\n");
        QTest::newRow("Down then Left comes back") << QByteArray("1\r\n")
                                                   << open + QStringList{"key Down", "key Left"} << settingsOnly
                                                   << "20 Minutes" << QByteArray("1\r\n");
        // No option is selected, but the focus sits on the first one. Down therefore moves from
        // there to the second option, "30 Minutes", not to the first.
        QTest::newRow("with nothing selected Down selects")
            << QByteArray("5\r\n") << open + QStringList{"key Down"} << settingsOnly << "30 Minutes"
            << QByteArray("5\r\n");

        // Tab goes on to OK and Cancel; Enter and Space press the focused button.
        QTest::newRow("Tab to OK and Enter stores the choice")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Down", "key Tab", "key Enter"} << none
            << kClosed << QByteArray("3\r\n");
        QTest::newRow("Tab to OK and Return stores the choice")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Tab", "key Return"} << none << kClosed
            << QByteArray("2\r\n");
        // Down selects "30 Minutes", the first Tab reaches OK and the second reaches Cancel, where
        // Space presses the button and brings up the confirmation.
        QTest::newRow("Tab twice to Cancel and Space asks")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Tab", "key Tab", "key Space"} << both
            << "30 Minutes" << QByteArray("1\r\n");
        // Keys go to whatever widget has the focus, so the final Return reaches the confirmation
        // only because act lets the event loop activate the new window first.
        QTest::newRow("the confirmation's focus starts on Yes: Enter gives the choice up")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Tab", "key Tab", "key Space", "key Return"}
            << none << kClosed << QByteArray("1\r\n");
        // In the confirmation one Tab leads from Yes to No, and Space there acts like a click on
        // No: the choice stays and the file keeps its 1.
        QTest::newRow("Tab to No and Space goes back to the choice")
            << QByteArray("1\r\n")
            << open + QStringList{"key Down", "key Tab", "key Tab", "key Space", "key Tab", "key Space"}
            << settingsOnly << "30 Minutes" << QByteArray("1\r\n");

        // No default and no cancel button.
        QTest::newRow("Enter on an option presses nothing")
            << QByteArray("3\r\n") << open + QStringList{"key Return"} << settingsOnly << "45 Minutes"
            << QByteArray("3\r\n");
        // A QDialog closes on Esc by default, so this row and the next pin down that neither
        // window does.
        QTest::newRow("Esc leaves the settings window open")
            << QByteArray("1\r\n") << open + QStringList{"key Down", "key Escape"} << settingsOnly << "30 Minutes"
            << QByteArray("1\r\n");
        QTest::newRow("Esc leaves the confirmation open")
            << QByteArray("1\r\n")
            << open + QStringList{"key Down", "key Tab", "key Tab", "key Space", "key Escape"} << both
            << "30 Minutes" << QByteArray("1\r\n");
    }
    void keys() { runScenario(); }

    void optionTakesAClickAnywhereInItsBox_data()
    {
        // The box is 121 by 41 pixels, so x runs from 0 to 120 and y from 0 to 40. The corner
        // points are its outermost pixels, and the last point lies to the right, where a short
        // caption may already have ended.
        QTest::addColumn<QPoint>("where");
        QTest::newRow("top left corner") << QPoint(0, 0);
        QTest::newRow("top right corner") << QPoint(120, 0);
        QTest::newRow("bottom left corner") << QPoint(0, 40);
        QTest::newRow("bottom right corner") << QPoint(120, 40);
        QTest::newRow("right half, halfway down") << QPoint(100, 20);
    }
    void optionTakesAClickAnywhereInItsBox()
    {
        QFETCH(QPoint, where);
        storeBytes("1\r\n");
        VirtualClock clock;
        ui::Windows windows(clock);
        settings::Form4 &form = windows.show<settings::Form4>();
        QCoreApplication::processEvents();
        ui::OptionButton &option = form.option("Option4");
        // Guards the table above: if the box changed size, its points would no longer be the
        // corners and the clicks would prove less than the row names say.
        QCOMPARE(option.size(), QSize(121, 41));
        QTest::mouseClick(&option, Qt::LeftButton, {}, where);
        // The stored 1 had selected "20 Minutes", so "60 Minutes" can only come from the click on
        // Option4.
        QCOMPARE(selection(windows), QString("60 Minutes"));
        windows.unload(form);
    }

    // The focus on an option shows as a light mark on the black box, also
    // where no key has been pressed in the window.
    void focusedOptionIsMarkedHoweverItCame_data()
    {
        // Every row starts from a stored 3, so the window opens on Option3 and a single Down leads
        // to Option4.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("focused");
        QTest::newRow("window opened, no key pressed") << QStringList{"open settings"} << "Option3";
        QTest::newRow("option clicked") << QStringList{"open settings", "select 45 Minutes"} << "Option3";
        QTest::newRow("option reached by a key") << QStringList{"open settings", "key Down"} << "Option4";
    }
    void focusedOptionIsMarkedHoweverItCame()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, focused);
        storeBytes("3\r\n");
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        for (const QString &step : steps)
            user.act(step);
        settings::Form4 &form = *windows.find<settings::Form4>();
        ui::OptionButton &option = form.option(focused.toLatin1().constData());
        // Both pictures are worth comparing only if the focus really was on the option for the
        // first and gone for the second, so each state is checked before its picture is taken.
        QVERIFY(option.hasFocus());
        const QImage withFocus = option.grab().toImage();
        // Moving the focus to OK leaves the selection alone, so the focus mark is what should
        // differ between the two pictures.
        form.button("Command1").setFocus();
        QVERIFY(!option.hasFocus());
        const QImage withoutFocus = option.grab().toImage();

        // Counts pixels that are light with the focus and dark without it. A grey of 200 over 0
        // counts, while a caption pixel that is light in both pictures does not, nor does one that
        // changes only slightly, such as 100 over 90.
        int lightened = 0;
        for (int y = 0; y < withFocus.height(); ++y) {
            for (int x = 0; x < withFocus.width(); ++x)
                lightened += qGray(withFocus.pixel(x, y)) > 160 && qGray(withoutFocus.pixel(x, y)) < 96;
        }
        // A mark round the caption, not a stray pixel or two.
        QVERIFY2(lightened >= 60, qPrintable(QString::number(lightened)));
        windows.unload(form);
    }

    // The option group is one stop in the tab order: the window opens on the
    // selected option, and Tab comes back into the group there.
    void optionGroupIsOneTabStop_data()
    {
        QTest::addColumn<QByteArray>("stored");  // null: no settings file
        QTest::addColumn<QStringList>("steps");  // after opening the window
        QTest::addColumn<QString>("focused");
        // Left null on purpose, which the test body takes as an instruction to store no file.
        const QByteArray none;
        const QStringList opened;
        // To OK, to Cancel, and back into the group.
        const QStringList roundTheWindow{"key Tab", "key Tab", "key Tab"};
        QTest::newRow("stored 1 opens on 20 Minutes") << QByteArray("1\r\n") << opened << "Option1";
        QTest::newRow("stored 2 opens on 30 Minutes") << QByteArray("2\r\n") << opened << "Option2";
        QTest::newRow("stored 3 opens on 45 Minutes") << QByteArray("3\r\n") << opened << "Option3";
        QTest::newRow("stored 4 opens on 60 Minutes") << QByteArray("4\r\n") << opened << "Option4";
        QTest::newRow("stored 0, nothing selected, opens on the first option")
            << QByteArray("0\r\n") << opened << "Option1";
        QTest::newRow("stored 2.5, nothing selected, opens on the first option")
            << QByteArray("2.5\r\n") << opened << "Option1";
        QTest::newRow("no settings file opens on the 20 Minutes in force") << none << opened << "Option1";

        // The options after the focused one are skipped: from Option3 the next stop is OK, not
        // Option4.
        QTest::newRow("Tab leaves the group for OK") << QByteArray("3\r\n") << QStringList{"key Tab"} << "Command1";
        QTest::newRow("Tab from 30 Minutes skips the options after it")
            << QByteArray("2\r\n") << QStringList{"key Tab"} << "Command1";
        QTest::newRow("Tab round the window comes back to the stored 45 Minutes")
            << QByteArray("3\r\n") << roundTheWindow << "Option3";
        QTest::newRow("Tab round the window comes back to the stored 60 Minutes")
            << QByteArray("4\r\n") << roundTheWindow << "Option4";
        QTest::newRow("with nothing selected Tab round comes back to the first option")
            << QByteArray("5\r\n") << roundTheWindow << "Option1";
        // Going backwards from the group wraps round to the last stop, Cancel, without passing
        // through the other options.
        QTest::newRow("Shift+Tab from the group goes to Cancel")
            << QByteArray("3\r\n") << QStringList{"key Backtab"} << "Command2";
        QTest::newRow("Shift+Tab from OK comes back to the stored 30 Minutes")
            << QByteArray("2\r\n") << QStringList{"key Tab", "key Backtab"} << "Option2";
        // Two Downs move the selection from Option1 to Option3, so the round trip has to return
        // there and not to the option that was stored.
        QTest::newRow("an option chosen with the arrows becomes the stop")
            << QByteArray("1\r\n") << QStringList{"key Down", "key Down"} + roundTheWindow << "Option3";
        // With nothing selected the focus starts on Option1, and Up wraps to Option4. That selects
        // it, so the three Tabs come back to Option4.
        QTest::newRow("with nothing selected an arrow makes its option the stop")
            << QByteArray("0\r\n") << QStringList{"key Up"} + roundTheWindow << "Option4";
        QTest::newRow("a clicked option becomes the stop")
            << QByteArray("1\r\n") << QStringList{"select 45 Minutes"} + roundTheWindow << "Option3";
    }
    void optionGroupIsOneTabStop()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, steps);
        QFETCH(QString, focused);
        if (!stored.isNull())
            storeBytes(stored);
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        // The opening is added here, so the rows list only what follows it; an empty list checks
        // the focus straight after opening.
        for (const QString &step : QStringList{"open settings"} + steps)
            user.act(step);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget has the keyboard focus");
        // Compares object names, since the expected stop may be an option or a button.
        QCOMPARE(focus->objectName(), focused);
        windows.unload<settings::Form4>();
    }

    void confirmationOpensOverTheMiddleOfTheSettingsWindow()
    {
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        user.act("open settings");
        user.act("Cancel");
        // The frame geometry includes the title bar and borders where the window system draws
        // them, so it describes the window as it lies on the screen.
        const QRect settingsFrame = windows.find<settings::Form4>()->frameGeometry();
        const QRect confirmationFrame = windows.find<settings::Form5>()->frameGeometry();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Both are centred on the screen, so the confirmation lies over the
        // middle of the settings window.
        QVERIFY2(settingsFrame.contains(screenCentre), "settings window not centred");
        // One pixel is allowed because centres are whole numbers and odd and even sizes round
        // differently. An offset of (1, 0) passes, while (1, 1) adds up to 2 and fails.
        QVERIFY2((confirmationFrame.center() - settingsFrame.center()).manhattanLength() <= 1,
                 "confirmation not over the middle of the settings window");
        QVERIFY(settingsFrame.contains(confirmationFrame));
    }

    void failedWriteSaysWhatWhereAndWhy_data()
    {
        // The steps in this column spoil the path in one particular way. The test body then opens
        // the window, picks "60 Minutes" and presses OK, so a row does not repeat those steps.
        QTest::addColumn<QStringList>("before");  // steps before the settings window opens
        QTest::addColumn<QString>("reason");      // as the box gives it; {folder}: the case's folder
        QTest::addColumn<QByteArray>("bytes");    // at the file's path afterwards
        QTest::addColumn<bool>("documented");     // whether the README and the manual page quote it
        // Built with the real account name, because the message box names the owner as the system
        // knows it.
        const QString ownedFile = QStringLiteral("Another user (%1) owns it.").arg(userName(kAnotherUser));
        const QString ownedLink =
            QStringLiteral("It is a link that another user (%1) owns, so it is not followed.").arg(userName(kAnotherUser));
        QTest::newRow("folder that does not exist")
            << QStringList{"folder gone"} << "The folder {folder}/gone does not exist." << kMissing << false;
        QTest::newRow("directory at the file's path")
            << QStringList{"directory at the file's path"} << "It is a folder, not a regular file." << kDirectory << false;
        QTest::newRow("named pipe at the file's path")
            << QStringList{"named pipe at the file's path"} << "It is a named pipe, not a regular file." << kNamedPipe << false;
        // The file is stored before the disk is filled, as there would be no room for it
        // afterwards. The old 2 has to survive the failed save whole, not cut short or emptied.
        QTest::newRow("full disk keeps 2 CR LF and says no space is left")
            << QStringList{"file holds 2", "disk full"} << systemReason(ENOSPC) << QByteArray("2\r\n") << true;
        // The settings file already has its inode, yet saving is still expected to fail with
        // ENOSPC and to leave the old content in place.
        QTest::newRow("no inode left keeps 2 CR LF and says no space is left")
            << QStringList{"file holds 2", "no inode left"} << systemReason(ENOSPC) << QByteArray("2\r\n") << true;
        QTest::newRow("read-only file system keeps 2 CR LF and says so")
            << QStringList{"file holds 2", "file system read-only"} << systemReason(EROFS) << QByteArray("2\r\n") << true;
        QTest::newRow("another user's file is kept and said to be theirs")
            << QStringList{"another user's file holding 4"} << ownedFile << QByteArray("4\r\n") << true;
        // fileState reads through the link, so the expected 3 is the content of the notes
        // themselves and shows that the save did not reach them.
        QTest::newRow("another user's link is not followed into the user's notes")
            << QStringList{"another user's link to my notes holding 3"} << ownedLink << QByteArray("3\r\n") << true;
        // Nothing can be opened through the dangling link, so fileState gives kMissing. The reason
        // has to name the target's folder, because the folder of the settings file itself does
        // exist.
        QTest::newRow("dangling link into a missing folder names the link's target")
            << QStringList{"dangling link into a missing folder"}
            << "It is a link to {folder}/missing/temp.dat, but the folder {folder}/missing does not exist." << kMissing << false;
    }
    void failedWriteSaysWhatWhereAndWhy()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, reason);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, documented);
        const QString disk = QStringLiteral("disk full,no inode left,file system read-only");
        // onSmallDisk is asked only for rows with one of these three steps, since && stops at the
        // first false. When it returns false, the row ends here without running its steps in this
        // call.
        if (std::any_of(before.begin(), before.end(), [&](const QString &step) { return disk.split(',').contains(step); })
            && !testing::onSmallDisk())
            return;
        // Giving a file to another user takes root, so without it these rows are skipped instead
        // of failing in their own preparation.
        if (before.first().startsWith("another user") && geteuid() != 0)
            QSKIP("another user's files and links need root to make them");
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        for (const QString &step : before + QStringList{"open settings", "select 60 Minutes", "OK"})
            user.act(step);
        // Read after the window's failed save, so the comparison further down covers the direct
        // write. For the link to the notes, the first fileState check covers the save from the
        // window.
        const QString notesBefore = QString::fromLatin1(readBytes(user.notes()));

        QMessageBox *box = visibleMessageBox();
        QVERIFY2(box, "a failed write closed silently");
        // The box belongs to the settings window that failed to save, not to the desktop or to
        // some other window.
        QCOMPARE(box->parentWidget(), windows.find<settings::Form4>());
        // Joins the two parts of the box, so the checks below do not depend on which part holds
        // the reason and which the path.
        const QString shown = box->text() + "\n" + box->informativeText();
        QVERIFY2(shown.contains("\"60 Minutes\" could not be saved"), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(settings::settingsFilePath())), qPrintable(shown));
        // replace changes reason itself, so the later comparison with the documents uses the
        // filled-in text. The line break at the end demands that the reason ends its line, with
        // nothing added after it.
        QVERIFY2(shown.contains("Reason: " + reason.replace("{folder}", QDir::toNativeSeparators(dir_->path())) + "\n"),
                 qPrintable(shown));
        QCOMPARE(fileState(), bytes);
        // The same write fails for the same reason, and changes nothing either.
        const QString again = settings::WriteSettingCode(settings::SettingCode::Minutes60).reason;
        // Needed before the next check, because every string contains the empty one and a missing
        // reason would pass there.
        QVERIFY(!again.isEmpty());
        QVERIFY2(shown.contains(again), qPrintable(shown));
        // Compared a second time because the direct write has run since the first comparison and
        // must have left the path as it was.
        QCOMPARE(fileState(), bytes);
        QCOMPARE(QString::fromLatin1(readBytes(user.notes())), notesBefore);
        if (documented) {
            // Quoted as shown, but for the other user's name.
            const QString quoted = reason.replace("(" + userName(kAnotherUser) + ")", "(...)");
            for (const QString &document : {readmeText(), manualPageText()}) {
                // The quotation marks are part of the search, so a document has to quote the whole
                // text and not just contain a piece of it.
                QVERIFY2(document.contains('"' + box->text() + '"'), qPrintable(box->text()));
                QVERIFY2(document.contains('"' + quoted + '"'), qPrintable(quoted));
            }
        }

        // Once the message is gone the settings window must still be there with the unsaved
        // choice, ready for another try.
        user.act("dismiss message");
        QCOMPARE(visibleWindows(), QStringList{"Form4"});
        QCOMPARE(selection(windows), QString("60 Minutes"));
    }

    // A link the user made to a file of their own is read and written through.
    void ownLinkToOwnFileKeepsWorking()
    {
        VirtualClock clock;
        ui::Windows windows(clock);
        SettingsUser user(windows, dir_->path());
        // The link has to exist before the window opens, so that the 3 behind it is what selects
        // "45 Minutes".
        for (const char *step : {"my link to my notes holding 3", "open settings"})
            user.act(step);
        QCOMPARE(selection(windows), QString("45 Minutes"));
        for (const char *step : {"select 60 Minutes", "OK"})
            user.act(step);
        QCOMPARE(visibleWindows(), QStringList{});
        // The new code must arrive in the notes file, and the path must still be a link. A save
        // that put a new file in the link's place would fail both checks.
        QCOMPARE(readBytes(user.notes()), QByteArray("4\r\n"));
        QVERIFY(QFileInfo(settings::settingsFilePath()).isSymLink());
    }

    // Each wait is 3000 ms for every minute chosen: 45 times 3000 gives 135000. The stored 30
    // Minutes gives the 90000 that the body expects before the change.
    void storedChoiceReachesTheCycleAtItsNextWorkStep_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("wait");
        QTest::newRow("45 Minutes arms 135000 ms") << "45 Minutes" << 135000;
        QTest::newRow("60 Minutes arms 180000 ms") << "60 Minutes" << 180000;
        QTest::newRow("20 Minutes arms 60000 ms") << "20 Minutes" << 60000;
    }
    void storedChoiceReachesTheCycleAtItsNextWorkStep()
    {
        QFETCH(QString, choice);
        QFETCH(int, wait);
        // 30 minutes: stage 3 is armed at 63 s with 90 s and expires at 153 s.
        storeBytes("2\r\n");
        // Created after the file is stored, so the cycle can find the 2 from its start on.
        CycleRig rig;
        rig.start();
        // 100 s falls between the arming of stage 3 at 63 s and its expiry at 153 s, so the new
        // choice is stored in the middle of a running wait.
        rig.runUntil(100000);
        QCOMPARE(rig.enabledStage(), 3);
        QCOMPARE(rig.enabledInterval(), 90000);

        // Acts on the rig's own windows, so the settings window and the cycle share one set of
        // windows and one clock.
        SettingsUser user(rig.windows, dir_->path());
        for (const QString &step : {QStringLiteral("open settings"), "select " + choice, QStringLiteral("OK")})
            user.act(step);
        QCOMPARE(selection(rig.windows), kClosed);

        // One millisecond before the expiry stage 3 is still armed. Had the new choice restarted
        // or changed the wait, the change at exactly 153000 would not follow.
        rig.runUntil(152999);  // the wait already running is not changed
        QCOMPARE(rig.enabledStage(), 3);
        rig.runUntil(153000);
        QCOMPARE(rig.enabledStage(), 4);
        // Stage 4 is the first one armed after the save, so its interval shows that the new code
        // is taken up when a stage is armed.
        QCOMPARE(rig.enabledInterval(), wait);
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a source file, and the
// generated code needs the full definition before it.
ARDENVUE_TEST_MAIN(SettingsWindowsTest)
#include "settings_windows_test.moc"

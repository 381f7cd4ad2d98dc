// The break cycle with the real main window and stage table, in virtual time.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "moments.h"
#include "settings_file.h"
#include "test_main.h"

#include <QFile>
#include <QTemporaryDir>

using settings::SettingCode;
using testing::CycleRig;

namespace {

// The codes have the values the tests write as text: "1" is read as Minutes20, "2" as Minutes30,
// "3" as Minutes45 and "4" as Minutes60.
constexpr SettingCode k20 = SettingCode::Minutes20;
constexpr SettingCode k30 = SettingCode::Minutes30;
constexpr SettingCode k45 = SettingCode::Minutes45;
constexpr SettingCode k60 = SettingCode::Minutes60;
constexpr cycle::Moments kAt20 = cycle::momentsOf(k20);
// A cycle starts at 0 and ends when the main window comes back, so this moment is both the length
// of a 20-minute cycle and the start of the next one. Adding it to a moment in kAt20 gives the
// same moment in the second cycle.
constexpr qint64 kCycleAt20 = kAt20.mainWindowAgain;

// New content for the settings file, stored once the virtual clock has reached `at`.
struct FileWrite {
    qint64 at;
    QByteArray content;
};
// An expectation about the rig at one moment of virtual time; the `at` values of a row have to
// ascend, because the clock only runs forward.
struct Probe {
    qint64 at;
    int stage;      // the one armed stage at that moment
    int interval;   // and its wait
};

// Stage n the moment it is armed, and the moment before it expires, in a
// cycle that began at `cycleStart` with `code` read throughout.
Probe armed(int stage, SettingCode code, qint64 cycleStart = 0)
{
    // Stage n is armed when stage n - 1 expires, so stage 3 starts at stageEnd(2). Stage 1 asks
    // for stageEnd(0), which has to be 0 for it to start at cycleStart.
    return {cycleStart + cycle::stageEnd(stage - 1, code), stage, cycle::stageWait(stage, code)};
}
Probe lastMomentOf(int stage, SettingCode code)
{
    // One millisecond before the expiry the stage must still be armed with its full wait. Paired
    // with armed(n + 1), this pins the change of stage to the exact millisecond.
    return {cycle::stageEnd(stage, code) - 1, stage, cycle::stageWait(stage, code)};
}

// Halfway through stage n's wait.
qint64 during(int stage, SettingCode code)
{
    // Clear of both expiries, so a write or a close placed here cannot coincide with a stage
    // change.
    return cycle::stageEnd(stage - 1, code) + cycle::stageWait(stage, code) / 2;
}

// Builds a row in the form the rig's timeline uses: at(0, "Form1 shown") gives "0 Form1 shown".
QString at(qint64 ms, const char *event)
{
    return QStringLiteral("%1 %2").arg(ms).arg(QLatin1StringView(event));
}

// Replaces the whole file, so a shorter text leaves no tail of a longer one. The file closes when
// the function returns, which puts the bytes on disk before the clock moves again.
void storeBytes(const QByteArray &content)
{
    QFile file(settings::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Returns 18 rows, a Label2 and a Label4 row for each of the nine countdown stages, from "18" to
// "2". The opening "20" is left out because it belongs to the showing of the window.
QStringList countdownRows(qint64 breakShownAt)
{
    // The break window over one break, after the window is shown.
    const char *dots[] = {"..................", "................", "..............", "............",
                          "..........", "........", "......", "....", ".."};
    const char *numbers[] = {"18", "16", "14", "12", "10", "8", "6", "4", "2"};
    const int first = cycle::stageOf(cycle::StageAction::Countdown);
    // The break window is shown when the stage before the first countdown stage expires.
    // Subtracting this moment turns stage ends into offsets from the showing, so the same rows fit
    // a break in a later cycle.
    const qint64 shown = cycle::stageEnd(first - 1, k20);
    QStringList rows;
    for (int i = 0; i < 9; ++i) {
        // For i = 0 this is breakShownAt plus the first countdown stage's wait: a number is
        // written when its stage expires, not when it is armed.
        const qint64 t = breakShownAt + cycle::stageEnd(first + i, k20) - shown;
        rows << QStringLiteral("%1 Form3.Label2 = \"%2\"").arg(t).arg(QLatin1StringView(numbers[i]))
             << QStringLiteral("%1 Form3.Label4 = \"Please Wait Few Seconds%2\"").arg(t).arg(QLatin1StringView(dots[i]));
    }
    return rows;
}

} // namespace

// Both lists are columns of the data table, and QTest can carry them only as registered metatypes.
// The macro specializes a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<FileWrite>)
Q_DECLARE_METATYPE(QList<Probe>)

class CycleTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    // Runs before each test function and each data row. The directory is shared by the whole
    // object, so a file left by one row would otherwise set the times of the next.
    void init()
    {
        settings::setSettingsDirectory(dir_.path());
        QFile::remove(settings::settingsFilePath());
    }

    void firstCycleAtTwentyMinutes()
    {
        storeBytes("1\r\n");
        CycleRig rig;
        rig.start();
        // Running on to the second hiding of the main window shows that the cycle starts over by
        // itself.
        rig.runUntil(kCycleAt20 + kAt20.mainWindowHidden);

        // Order counts within one millisecond too: the notice hides before the break window shows,
        // and at the end the main window shows before the break window hides.
        QStringList expected = {
            "0 Form1 shown",
            "0 Form9 shown",
            at(kAt20.mainWindowHidden, "Form1 hidden"),
            at(kAt20.notice, "Form2 shown"),
            at(kAt20.breakWindow, "Form2 hidden"),
            at(kAt20.breakWindow, "Form3 shown"),
            at(kAt20.breakWindow,
               "Form3.Label1 = \"If You can See Long Distance Objects It will much better for You\""),
            at(kAt20.breakWindow, "Form3.Label2 = \"20\""),
            at(kAt20.breakWindow, "Form3.Label4 = \"Please Wait Few Seconds....................\""),
            at(kAt20.breakWindow,
               "Form3.Label5 = \"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes\""),
        };
        expected << countdownRows(kAt20.breakWindow);
        expected << QStringList{
            at(kAt20.farewell, "Form3.Label1 = \"\""),
            at(kAt20.farewell, "Form3.Label2 = \"0\""),
            at(kAt20.farewell, "Form3.Label4 = \"\""),
            at(kAt20.farewell, "Form3.Label5 = \"See You After Time Duration\""),
            at(kCycleAt20, "Form1 shown"),
            at(kCycleAt20, "Form3 hidden"),
            at(kCycleAt20, "Form3.Label5 = \"\""),
            at(kCycleAt20 + kAt20.mainWindowHidden, "Form1 hidden"),
        };
        const QStringList actual = rig.take();
        // The lists are compared whole, so an unexpected extra event fails the test as surely as a
        // missing one.
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }

    // The break window is hidden between breaks, not loaded anew, so its second showing brings
    // back neither the opening "20" nor the texts of the first.
    void laterBreakOpensWithWhatTheLastOneLeft()
    {
        storeBytes("1\r\n");
        CycleRig rig;
        rig.start();
        rig.runUntil(kCycleAt20 + kAt20.breakWindow);
        // Drops the first cycle and the second showing, so the next take() starts with the row for
        // "18".
        rig.take();

        // What the last break left: "0" and no other text.
        const ui::Form &breakWindow = *rig.windows.find<cycle::Form3>();
        QVERIFY(breakWindow.isVisible());
        QCOMPARE(breakWindow.label("Label2").text(), QString("0"));
        for (const char *empty : {"Label4", "Label5", "Label1"})
            QCOMPARE(breakWindow.label(empty).text(), QString());

        rig.runUntil(2 * kCycleAt20);
        QStringList expected = countdownRows(kCycleAt20 + kAt20.breakWindow);
        // Label1 has no row here: it is already empty from the first farewell, and the timeline
        // lists changes only.
        expected << QStringList{
            at(kCycleAt20 + kAt20.farewell, "Form3.Label2 = \"0\""),
            at(kCycleAt20 + kAt20.farewell, "Form3.Label4 = \"\""),
            at(kCycleAt20 + kAt20.farewell, "Form3.Label5 = \"See You After Time Duration\""),
            at(2 * kCycleAt20, "Form1 shown"),
            at(2 * kCycleAt20, "Form3 hidden"),
            at(2 * kCycleAt20, "Form3.Label5 = \"\""),
        };
        const QStringList actual = rig.take();
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
    }

    void stageWaitsFollowTheStoredCode_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<FileWrite>>("writes");
        QTest::addColumn<QList<Probe>>("probes");

        constexpr SettingCode kDefault = settings::kDefaultCode;
        // The null QByteArray means that no file is written at all. The last probe expects stage 1
        // to be armed again the moment the main window returns.
        QTest::newRow("no settings file runs the 20-minute timing")
            << QByteArray() << QList<FileWrite>{}
            << QList<Probe>{lastMomentOf(1, kDefault), armed(2, kDefault), armed(3, kDefault),
                            lastMomentOf(21, kDefault), armed(22, kDefault),
                            armed(1, kDefault, cycle::momentsOf(kDefault).mainWindowAgain)};
        QTest::newRow("code 4 gives a 3480 s work period")
            << QByteArray("4\r\n") << QList<FileWrite>{}
            << QList<Probe>{lastMomentOf(2, k60), armed(3, k60), lastMomentOf(21, k60), armed(22, k60),
                            armed(1, k60, cycle::momentsOf(k60).mainWindowAgain)};

        // Stage 10's work step is the first to read code 4: stages 11 on wait its time.
        const qint64 tenthEnd = cycle::stageEnd(10, k20);
        // Stages up to 10 ran on 20-minute times, so their real end is tenthEnd; the 60-minute
        // waits from stage 11 on are added to it. For stage 11 the two stageEnd terms cancel and
        // leave tenthEnd itself; for stage 21 they leave the waits of stages 11 to 20.
        const auto fromTheEleventhAt60 = [&](int stage) {
            return Probe{tenthEnd + cycle::stageEnd(stage - 1, k60) - cycle::stageEnd(10, k60), stage,
                         cycle::stageWait(stage, k60)};
        };
        // The write falls halfway through stage 10, yet the second probe still expects the
        // 20-minute wait: a running wait is not changed by a new code.
        QTest::newRow("code 4 stored after stage 9 counts from stage 11")
            << QByteArray("1\r\n") << QList<FileWrite>{{during(10, k20), "4\r\n"}}
            << QList<Probe>{armed(10, k20), lastMomentOf(10, k20), fromTheEleventhAt60(11), fromTheEleventhAt60(21),
                            fromTheEleventhAt60(22)};

        // A held stage expires again after each further wait of its own.
        const int secondWait = cycle::stageWait(2, k45);
        const qint64 heldAt2 = cycle::stageEnd(2, k45);
        // Stage 2 expires at heldAt2 and reads 0, and again one and two waits later. The 3 is
        // stored after two and a half waits, so the expiry after three waits is the first to read
        // it and arms stage 3.
        const qint64 readsThree = heldAt2 + 3 * secondWait;
        QTest::newRow("stored 0 holds stage 2 until 3 is stored")
            << QByteArray("0\r\n") << QList<FileWrite>{{heldAt2 + 2 * secondWait + secondWait / 2, "3\r\n"}}
            << QList<Probe>{{heldAt2, 2, secondWait}, {heldAt2 + secondWait, 2, secondWait},
                            {heldAt2 + 2 * secondWait, 2, secondWait}, {readsThree - 1, 2, secondWait},
                            {readsThree, 3, cycle::workWait(k45)},
                            {readsThree + cycle::workWait(k45), 4, cycle::workWait(k45)}};
        const int thirdWait = cycle::stageWait(3, k30);
        const qint64 heldAt3 = cycle::stageEnd(3, k30);
        // Codes count from 1, so the size plus one is the first number without a code; taking it
        // from kCodes keeps it so when a code is added.
        const QByteArray pastTheLastCode = QByteArray::number(qsizetype(cycle::kCodes.size()) + 1) + "\r\n";
        QTest::newRow("stored number past the last code holds a later stage with its own wait")
            << QByteArray("2\r\n")
            << QList<FileWrite>{{during(3, k30), pastTheLastCode}, {heldAt3 + 2 * thirdWait + thirdWait / 2, "2\r\n"}}
            << QList<Probe>{armed(3, k30), {heldAt3, 3, thirdWait}, {heldAt3 + 2 * thirdWait, 3, thirdWait},
                            {heldAt3 + 3 * thirdWait, 4, cycle::stageWait(4, k30)}};
        // The second cycle still begins at kCycleAt20, so a code stored during the break does not
        // alter the rest of that break.
        QTest::newRow("a code stored during the break counts at the next stage 2")
            << QByteArray("1\r\n") << QList<FileWrite>{{(kAt20.breakWindow + kAt20.farewell) / 2, "2\r\n"}}
            << QList<Probe>{armed(1, k30, kCycleAt20), armed(2, k30, kCycleAt20), armed(3, k30, kCycleAt20)};
    }
    void stageWaitsFollowTheStoredCode()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<FileWrite>, writes);
        QFETCH(QList<Probe>, probes);
        // A null array is told apart from an empty one: an empty array would create an empty file.
        if (!stored.isNull())
            storeBytes(stored);
        CycleRig rig;
        rig.start();
        for (const Probe &probe : probes) {
            for (const FileWrite &w : writes) {
                // The clock stands at w.at after a write, so the second condition keeps it from
                // being stored again for later probes. Writes must be listed in ascending order
                // and after 0; one later than the last probe is not reached.
                if (w.at <= probe.at && w.at > rig.clock.now()) {
                    rig.runUntil(w.at);
                    storeBytes(w.content);
                }
            }
            // Expiries due at probe.at itself have run by now, which is why armed() can name the
            // very millisecond of the change.
            rig.runUntil(probe.at);
            const QString where = QStringLiteral("at %1 ms").arg(probe.at);
            QVERIFY2(rig.enabledStage() == probe.stage,
                     qPrintable(where + QStringLiteral(": stage %1 armed").arg(rig.enabledStage())));
            QVERIFY2(rig.enabledInterval() == probe.interval,
                     qPrintable(where + QStringLiteral(": wait %1").arg(rig.enabledInterval())));
        }
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }

    // Closes the notice and the break window while each is showing, then follows the cycle to the
    // end of its second round.
    void cycleWindowsClosedThroughTheirFramesComeBack()
    {
        storeBytes("1\r\n");
        CycleRig rig;
        rig.start();
        rig.runUntil((kAt20.notice + kAt20.breakWindow) / 2);
        rig.windows.find<cycle::Form2>()->close();
        rig.observe();
        // Closed while "14" shows; the stage that writes "12" loads it again.
        const int writesTwelve = cycle::stageOf(cycle::StageAction::Countdown) + 3;
        rig.runUntil(during(writesTwelve, k20));
        rig.windows.find<cycle::Form3>()->close();
        rig.observe();
        // Drops everything up to and including both closes, so the expected list begins with the
        // reload.
        rig.take();
        rig.runUntil(2 * kCycleAt20);

        // A fresh, hidden copy takes each later stage's action; the windows
        // show again at their next showing, and the break counts down as usual.
        const qint64 reloaded = cycle::stageEnd(writesTwelve, k20);
        QStringList expected = {
            at(reloaded, "Form3.Label1 = \"If You can See Long Distance Objects It will much better for You\""),
            at(reloaded, "Form3.Label2 = \"12\""),
            at(reloaded, "Form3.Label4 = \"Please Wait Few Seconds............\""),
            at(reloaded,
               "Form3.Label5 = \"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes\""),
        };
        // Each number takes two rows, so skipping eight leaves out "18" to "12" and continues with
        // "10".
        expected << countdownRows(kAt20.breakWindow).mid(8);
        // At kCycleAt20 there is no "Form3 hidden" row, because the reloaded copy was not shown in
        // this break. Label5 is cleared all the same.
        expected << QStringList{
            at(kAt20.farewell, "Form3.Label1 = \"\""),
            at(kAt20.farewell, "Form3.Label2 = \"0\""),
            at(kAt20.farewell, "Form3.Label4 = \"\""),
            at(kAt20.farewell, "Form3.Label5 = \"See You After Time Duration\""),
            at(kCycleAt20, "Form1 shown"),
            at(kCycleAt20, "Form3.Label5 = \"\""),
            at(kCycleAt20 + kAt20.mainWindowHidden, "Form1 hidden"),
            at(kCycleAt20 + kAt20.notice, "Form2 shown"),
            at(kCycleAt20 + kAt20.breakWindow, "Form2 hidden"),
            at(kCycleAt20 + kAt20.breakWindow, "Form3 shown"),
        };
        expected << countdownRows(kCycleAt20 + kAt20.breakWindow);
        expected << QStringList{
            at(kCycleAt20 + kAt20.farewell, "Form3.Label2 = \"0\""),
            at(kCycleAt20 + kAt20.farewell, "Form3.Label4 = \"\""),
            at(kCycleAt20 + kAt20.farewell, "Form3.Label5 = \"See You After Time Duration\""),
            at(2 * kCycleAt20, "Form1 shown"),
            at(2 * kCycleAt20, "Form3 hidden"),
            at(2 * kCycleAt20, "Form3.Label5 = \"\""),
        };
        const QStringList actual = rig.take();
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }
};

ARDENVUE_TEST_MAIN(CycleTest)
#include "cycle_test.moc"

// The break cycle with the real main window and stage table, in virtual time.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "form1.h"
#include "form3.h"
#include "settings_file.h"
#include "test_main.h"

#include <QFile>
#include <QTemporaryDir>

using testing::CycleRig;

namespace {

// Drives the break cycle through a CycleRig and checks it in two ways: as a timeline of windows
// shown or hidden and labels changed, or as the armed stage and its wait at chosen moments. A test
// stores a settings code, or none, starts the rig, moves its clock with runUntil() and compares.
// Timelines are read with take(), and the tests count on it to drop what it returns, so that the
// next one starts afresh. Times are milliseconds from the start.
struct FileWrite {
    // The rig runs to this time before the write, so a stage that ends at the same moment still
    // sees the older content.
    qint64 at;
    QByteArray content;
};
struct Probe {
    // A probe at the moment a stage ends sees the next one: 2999 finds stage 1 armed, 3000 finds
    // stage 2.
    qint64 at;
    int stage;      // the one armed stage at that moment
    int interval;   // and its wait
};

// Replaces the whole content, so nothing of a longer older one remains. The file is closed on
// return, and the rig can read it right away.
void storeBytes(const QByteArray &content)
{
    QFile file(settings::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Two rows for each of nine ticks, 2 s apart, with a dot for each second left: "18" comes 2000
// after the showing, "2" comes 18000 after it. The rows for "20" and "0" are left to the tests,
// since the rows around them differ between a first and a later break.
QStringList countdownRows(qint64 breakShownAt)
{
    // The break window over one break, after the window is shown.
    const char *dots[] = {"..................", "................", "..............", "............",
                          "..........", "........", "......", "....", ".."};
    const char *numbers[] = {"18", "16", "14", "12", "10", "8", "6", "4", "2"};
    QStringList rows;
    for (int i = 0; i < 9; ++i) {
        const qint64 t = breakShownAt + 2000 * (i + 1);
        rows << QStringLiteral("%1 Form3.Label2 = \"%2\"").arg(t).arg(QLatin1StringView(numbers[i]))
             << QStringLiteral("%1 Form3.Label4 = \"Please Wait Few Seconds%2\"").arg(t).arg(QLatin1StringView(dots[i]));
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(QList<FileWrite>)
Q_DECLARE_METATYPE(QList<Probe>)

class CycleTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so no stored code carries over to the
    // next.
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
        // The welcome takes 3000, then stages 2 to 21 wait 60000 each: 3000 + 20 * 60000 =
        // 1203000, when Form2 shows. It stays 6000, and Form3 follows at 1209000. The end at
        // 1233000 takes in the welcome of the next cycle.
        rig.runUntil(1233000);

        QStringList expected = {
            "0 Form1 shown",
            "0 Form9 shown",
            "3000 Form1 hidden",
            "1203000 Form2 shown",
            "1209000 Form2 hidden",
            "1209000 Form3 shown",
            "1209000 Form3.Label1 = \"If You can See Long Distance Objects It will much better for You\"",
            "1209000 Form3.Label2 = \"20\"",
            "1209000 Form3.Label4 = \"Please Wait Few Seconds....................\"",
            "1209000 Form3.Label5 = \"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes\"",
        };
        expected << countdownRows(1209000);
        // The count reaches 0 after 20 s, at 1229000; the parting words then stand for one second
        // before Form3 hides.
        expected << QStringList{
            "1229000 Form3.Label1 = \"\"",
            "1229000 Form3.Label2 = \"0\"",
            "1229000 Form3.Label4 = \"\"",
            "1229000 Form3.Label5 = \"See You After Time Duration\"",
            "1230000 Form1 shown",
            "1230000 Form3 hidden",
            "1230000 Form3.Label5 = \"\"",
            "1233000 Form1 hidden",
        };
        const QStringList actual = rig.take();
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }

    void laterBreakOpensWithWhatTheLastOneLeft()
    {
        storeBytes("1\r\n");
        CycleRig rig;
        rig.start();
        // A cycle lasts 1230000, so the second break opens at 1230000 + 1209000 = 2439000, and its
        // first tick comes 2000 later.
        rig.runUntil(2439000);
        rig.take();

        // What the last break left: "0" and no other text.
        const ui::Form &breakWindow = *rig.windows.find("Form3");
        QVERIFY(breakWindow.isVisible());
        QCOMPARE(breakWindow.label("Label2").text(), QString("0"));
        for (const char *empty : {"Label4", "Label5", "Label1"})
            QCOMPARE(breakWindow.label(empty).text(), QString());

        rig.runUntil(2460000);
        QStringList expected = countdownRows(2439000);
        // Label1 has no row here, unlike in the first break: it was found empty above and stays
        // so.
        expected << QStringList{
            "2459000 Form3.Label2 = \"0\"",
            "2459000 Form3.Label4 = \"\"",
            "2459000 Form3.Label5 = \"See You After Time Duration\"",
            "2460000 Form1 shown",
            "2460000 Form3 hidden",
            "2460000 Form3.Label5 = \"\"",
        };
        const QStringList actual = rig.take();
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
    }

    // Stage 2 waits 60000 in these rows whatever the code; stages 3 to 21 wait 60000, 90000,
    // 135000 or 180000 for codes 1 to 4. Codes 0 and 5 keep the current stage, which is armed
    // again with the wait it had.
    void stageWaitsFollowTheStoredCode_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<FileWrite>>("writes");
        QTest::addColumn<QList<Probe>>("probes");

        QTest::newRow("no settings file runs the 20-minute timing")
            << QByteArray() << QList<FileWrite>{}
            << QList<Probe>{{2999, 1, 3000}, {3000, 2, 60000}, {63000, 3, 60000}, {1202999, 21, 60000},
                            {1203000, 22, 6000}, {1230000, 1, 3000}};
        // Stage 2 ends at 63000, and nineteen stages of 180000 bring stage 22 at 3483000, which is
        // 3480 s after the welcome ended.
        QTest::newRow("code 4 gives a 3480 s work period")
            << QByteArray("4\r\n") << QList<FileWrite>{}
            << QList<Probe>{{62999, 2, 60000}, {63000, 3, 180000}, {3482999, 21, 180000}, {3483000, 22, 6000},
                            {3510000, 1, 3000}};
        // The write falls within stage 10, which keeps its wait of 60000 to the end at 543000. Ten
        // stages of 180000 then lead to stage 21 at 2343000.
        QTest::newRow("code 4 stored after stage 9 counts from stage 11")
            << QByteArray("1\r\n") << QList<FileWrite>{{500000, "4\r\n"}}
            << QList<Probe>{{483000, 10, 60000}, {542999, 10, 60000}, {543000, 11, 180000},
                            {2343000, 21, 180000}, {2523000, 22, 6000}};
        // Stage 2 ends at 63000, 123000 and 183000 and is armed again each time. The 3 stored at
        // 200000 is noticed only at the next end, 243000.
        QTest::newRow("stored 0 holds stage 2 until 3 is stored")
            << QByteArray("0\r\n") << QList<FileWrite>{{200000, "3\r\n"}}
            << QList<Probe>{{63000, 2, 60000}, {123000, 2, 60000}, {183000, 2, 60000}, {242999, 2, 60000},
                            {243000, 3, 135000}, {378000, 4, 135000}};
        // Stage 3 was armed under code 2 and repeats with 90000 at 153000, 243000 and 333000,
        // until the end at 423000 finds 2 again.
        QTest::newRow("stored 5 holds a later stage with its own wait")
            << QByteArray("2\r\n") << QList<FileWrite>{{100000, "5\r\n"}, {400000, "2\r\n"}}
            << QList<Probe>{{63000, 3, 90000}, {153000, 3, 90000}, {333000, 3, 90000}, {423000, 4, 90000}};
        QTest::newRow("a code stored during the break counts at the next stage 2")
            << QByteArray("1\r\n") << QList<FileWrite>{{1215000, "2\r\n"}}
            << QList<Probe>{{1230000, 1, 3000}, {1233000, 2, 60000}, {1293000, 3, 90000}};
    }
    void stageWaitsFollowTheStoredCode()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<FileWrite>, writes);
        QFETCH(QList<Probe>, probes);
        // A null array leaves the file out altogether, which is not the same as storing an empty
        // one.
        if (!stored.isNull())
            storeBytes(stored);
        CycleRig rig;
        rig.start();
        for (const Probe &probe : probes) {
            for (const FileWrite &w : writes) {
                // Does each write once, on the way to the first probe at or after it: the write at
                // 500000 comes between the probes at 483000 and 542999. Afterwards the clock has
                // reached its time and later probes pass it by. Writes and probes must both be
                // listed in rising order.
                if (w.at <= probe.at && w.at > rig.clock.now()) {
                    rig.runUntil(w.at);
                    storeBytes(w.content);
                }
            }
            rig.runUntil(probe.at);
            const QString where = QStringLiteral("at %1 ms").arg(probe.at);
            QVERIFY2(rig.enabledStage() == probe.stage,
                     qPrintable(where + QStringLiteral(": stage %1 armed").arg(rig.enabledStage())));
            QVERIFY2(rig.enabledInterval() == probe.interval,
                     qPrintable(where + QStringLiteral(": wait %1").arg(rig.enabledInterval())));
        }
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }

    void cycleWindowsClosedThroughTheirFramesComeBack()
    {
        storeBytes("1\r\n");
        CycleRig rig;
        rig.start();
        // Form2 stands from 1203000 to 1209000 and Form3 from 1209000 to 1230000, so each is
        // closed while it shows.
        rig.runUntil(1205000);
        rig.windows.find("Form2")->close();
        rig.observe();
        rig.runUntil(1215000);
        rig.windows.find("Form3")->close();
        rig.observe();
        // Drops the rows up to the closings; the comparison starts with the tick at 1217000.
        rig.take();
        rig.runUntil(2460000);

        // A fresh, hidden copy takes each later stage's action; the windows
        // show again at their next showing, and the break counts down as usual.
        QStringList expected = {
            "1217000 Form3.Label1 = \"If You can See Long Distance Objects It will much better for You\"",
            "1217000 Form3.Label2 = \"12\"",
            "1217000 Form3.Label4 = \"Please Wait Few Seconds............\"",
            "1217000 Form3.Label5 = \"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes\"",
        };
        // The first four ticks, "18" to "12", fill rows 0 to 7. The fourth is written out above
        // with the texts a fresh copy gets, so this goes on with "10" at 1219000.
        expected << countdownRows(1209000).mid(8);
        // Form3 has no hidden row at 1230000, because its fresh copy was not shown during this
        // break.
        expected << QStringList{
            "1229000 Form3.Label1 = \"\"",
            "1229000 Form3.Label2 = \"0\"",
            "1229000 Form3.Label4 = \"\"",
            "1229000 Form3.Label5 = \"See You After Time Duration\"",
            "1230000 Form1 shown",
            "1230000 Form3.Label5 = \"\"",
            "1233000 Form1 hidden",
            "2433000 Form2 shown",
            "2439000 Form2 hidden",
            "2439000 Form3 shown",
        };
        expected << countdownRows(2439000);
        expected << QStringList{
            "2459000 Form3.Label2 = \"0\"",
            "2459000 Form3.Label4 = \"\"",
            "2459000 Form3.Label5 = \"See You After Time Duration\"",
            "2460000 Form1 shown",
            "2460000 Form3 hidden",
            "2460000 Form3.Label5 = \"\"",
        };
        const QStringList actual = rig.take();
        QVERIFY2(actual == expected, qPrintable(testing::timelineDifference(expected, actual)));
        QVERIFY(rig.oneStageArmedAfterEveryExpiry());
    }
};

ARDENVUE_TEST_MAIN(CycleTest)
#include "cycle_test.moc"

// The break cycle alone, with no window, in virtual time: which stage expires
// when, what it reads, and what it hands to its window to show.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "break_cycle.h"
#include "moments.h"
#include "virtual_clock.h"

#include <QTest>

using settings::SettingCode;

namespace {

// One expiry in virtual time, with stages numbered from 1. Equality compares both fields, so a
// right stage at a wrong moment fails a test.
struct Expiry {
    qint64 at;
    int stage;
    bool operator==(const Expiry &) const = default;
};

// A cycle whose code source answers from a script, the last answer again and
// again once the script is through.
struct ScriptedCycle {
    // The script needs at least one answer, since the last one is never taken out and is read by
    // reference to the list's first element.
    explicit ScriptedCycle(QList<std::optional<SettingCode>> script) : answers(std::move(script))
    {
        // Once a check finds no stage or several enabled, the flag stays false, so a passing slip
        // in the middle of a run still shows at the end.
        clock.afterExpiry = [this] { oneStageArmed = oneStageArmed && enabledStages().size() == 1; };
    }

    QList<int> enabledStages() const
    {
        QList<int> enabled;
        for (int stage = 1; stage <= cycle::kStageCount; ++stage) {
            if (cycle.stageTimer(stage).isEnabled())
                enabled << stage;
        }
        return enabled;
    }

    // The order of these members matters: the cycle is built last and destroyed first, so the
    // clock and the lists its callbacks use are there for as long as it is.
    testing::VirtualClock clock;
    QList<std::optional<SettingCode>> answers;
    QList<qint64> reads;
    QList<Expiry> handedOn;  // the stages the cycle's window was told of
    bool oneStageArmed = true;
    cycle::BreakCycle cycle{clock,
                            [this] {
                                reads << clock.now();
                                // A script of A, B answers A, B, B and so on.
                                return answers.size() > 1 ? answers.takeFirst() : answers.first();
                            },
                            [this](const cycle::Stage &row) {
                                // The stage number comes from the row's position in kStages, the
                                // first row giving 1. This works only while the cycle passes a
                                // reference into that table, not a copy of a row.
                                handedOn << Expiry{clock.now(), int(&row - cycle::kStages.data()) + 1};
                            }};
};

QString describe(const QList<Expiry> &expiries)
{
    QStringList rows;
    for (const Expiry &e : expiries)
        rows << QStringLiteral("%1 stage %2").arg(e.at).arg(e.stage);
    return rows.join(u", ");
}

} // namespace

Q_DECLARE_METATYPE(SettingCode)

class BreakCycleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stagesExpireInTurnWithTheCodesWaits_data()
    {
        QTest::addColumn<SettingCode>("code");
        for (const SettingCode code : cycle::kCodes)
            QTest::addRow("code %d", settings::number(code)) << code;
    }
    void stagesExpireInTurnWithTheCodesWaits()
    {
        QFETCH(SettingCode, code);
        // A single answer serves every read, so the code stays the same through both cycles.
        ScriptedCycle run({code});
        const qint64 cycleLength = cycle::momentsOf(code).mainWindowAgain;
        run.clock.advanceTo(2 * cycleLength);

        QList<Expiry> expected;
        QList<qint64> expectedReads;
        // Two cycles, so that the step from the last stage back to the first is covered: a stage's
        // second expiry is due exactly one cycle length after its first.
        for (const qint64 cycleStart : {qint64(0), cycleLength}) {
            for (int stage = 1; stage <= cycle::kStageCount; ++stage) {
                const qint64 at = cycleStart + cycle::stageEnd(stage, code);
                expected << Expiry{at, stage};
                // Only work steps read the code, and they do so at the very moment their stage
                // expires.
                if (cycle::kStages[stage - 1].action == cycle::StageAction::WorkStep)
                    expectedReads << at;
            }
        }
        QVERIFY2(run.handedOn == expected, qPrintable(describe(run.handedOn)));
        QCOMPARE(run.reads, expectedReads);
        QVERIFY(run.oneStageArmed);
        // The second cycle has ended by now, so the first stage must be armed for a third.
        QCOMPARE(run.enabledStages(), QList<int>{1});
    }

    // A work step that reads no code arms nothing and tells its window nothing:
    // its own stage expires again after the wait it was armed with.
    void aWorkStepWithoutCodeHoldsItsStage_data()
    {
        QTest::addColumn<QList<std::optional<SettingCode>>>("script");
        QTest::addColumn<int>("heldStage");
        QTest::addColumn<SettingCode>("codeBefore");
        QTest::addColumn<SettingCode>("codeAfter");
        // Stage 2 makes the first read, so no code is known before it. Minutes20 is not in the
        // script and only serves to work out the expected times.
        QTest::newRow("stage 2 held reads again at its fixed wait")
            << QList<std::optional<SettingCode>>{std::nullopt, std::nullopt, std::nullopt, SettingCode::Minutes45}
            << 2 << SettingCode::Minutes20 << SettingCode::Minutes45;
        // The three answers of Minutes30 are used up before stage 5, which then gets two empty
        // reads and moves on at the sixth answer.
        QTest::newRow("a later stage held reads again at the wait it was armed with")
            << QList<std::optional<SettingCode>>{SettingCode::Minutes30, SettingCode::Minutes30, SettingCode::Minutes30,
                                                 std::nullopt, std::nullopt, SettingCode::Minutes45}
            << 5 << SettingCode::Minutes30 << SettingCode::Minutes45;
    }
    void aWorkStepWithoutCodeHoldsItsStage()
    {
        QFETCH(QList<std::optional<SettingCode>>, script);
        QFETCH(int, heldStage);
        QFETCH(SettingCode, codeBefore);
        QFETCH(SettingCode, codeAfter);
        const int emptyReads = int(std::count(script.begin(), script.end(), std::nullopt));
        ScriptedCycle run(script);

        const qint64 firstRead = cycle::stageEnd(heldStage, codeBefore);
        const int heldWait = cycle::stageWait(heldStage, codeBefore);
        // Each empty read costs one more wait. With two of them, the reads fall at firstRead, one
        // wait later and two waits later, and the last of these gets the code.
        const qint64 lastRead = firstRead + emptyReads * heldWait;
        // One step before the read that succeeds, the held stage is still the one armed, and the
        // last stage handed on is the one before it: the empty reads told the window nothing.
        run.clock.advanceTo(lastRead - 1);
        QCOMPARE(run.enabledStages(), QList<int>{heldStage});
        QCOMPARE(run.handedOn.last().at, cycle::stageEnd(heldStage - 1, codeBefore));

        run.clock.advanceTo(lastRead);
        // The upper bound is included, to cover the read that succeeds after the empty ones.
        for (int k = 0; k <= emptyReads; ++k) {
            const qint64 read = firstRead + k * heldWait;
            QVERIFY2(run.reads.contains(read), qPrintable(QStringLiteral("no read at %1").arg(read)));
        }
        // With the moments checked above, the count rules out further reads in between.
        QCOMPARE(run.reads.size(), script.size());
        QCOMPARE(run.handedOn.last(), (Expiry{lastRead, heldStage}));
        QCOMPARE(run.enabledStages(), QList<int>{heldStage + 1});
        // The next stage waits by the code just read, not by the one in force before the hold.
        QCOMPARE(run.cycle.stageTimer(heldStage + 1).interval(), cycle::workWait(codeAfter));
        QVERIFY(run.oneStageArmed);
    }

    void stoppedNoStageExpires()
    {
        ScriptedCycle run({SettingCode::Minutes20});
        const cycle::Moments moments = cycle::momentsOf(SettingCode::Minutes20);
        run.clock.advanceTo(moments.breakWindow);
        // Copies, since the run's own lists would go on growing if a stage still expired.
        const QList<Expiry> before = run.handedOn;
        const QList<qint64> readsBefore = run.reads;

        run.cycle.stop();
        // Two whole cycles' time, enough for a stage left armed to expire and show up in the
        // lists.
        run.clock.advanceBy(2 * moments.mainWindowAgain);
        QVERIFY(run.enabledStages().isEmpty());
        QCOMPARE(run.handedOn, before);
        QCOMPARE(run.reads, readsBefore);
    }

    // The cycle's list of codes is the settings file's: each number the file
    // can hold as a code, and no other.
    void theCodesAreTheOnesTheFileHolds()
    {
        QList<int> listed;
        for (const SettingCode code : cycle::kCodes)
            listed << settings::number(code);
        QList<int> read;
        // Tries 0 and one number more than there are codes, so that a number the file accepts just
        // outside the list is noticed. Numbers are tried in rising order, so kCodes must be in
        // that order as well.
        for (int n = 0; n <= int(cycle::kCodes.size()) + 1; ++n) {
            if (const auto code = settings::parseSettingCode(QByteArray::number(n) + "\r\n", true))
                read << settings::number(*code);
        }
        QCOMPARE(read, listed);
    }
};

// Runs on a core application without a display, since time comes from the virtual clock and the
// window is only a callback.
QTEST_GUILESS_MAIN(BreakCycleTest)
#include "break_cycle_test.moc"

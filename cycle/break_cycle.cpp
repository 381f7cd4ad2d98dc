// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "break_cycle.h"

#include <QString>
#include <algorithm>

namespace cycle {

// Stage numbers start at 1 and the vectors at 0, hence the stage - 1. The first stage's wait
// begins during construction.
BreakCycle::BreakCycle(ui::Clock &clock, CodeSource readCode, StageExpired onStage)
    : readCode_(std::move(readCode)), onStage_(std::move(onStage))
{
    for (int stage = 1; stage <= kStageCount; ++stage) {
        timers_.push_back(std::make_unique<ui::Timer>(clock, QStringLiteral("Timer%1").arg(stage),
                                                      kStages[stage - 1].wait, [this, stage] { stageExpired(stage); }));
    }
    stageTimer(1).setEnabled(true);
}

BreakCycle::~BreakCycle() = default;

void BreakCycle::stop()
{
    for (auto &timer : timers_)
        timer->setEnabled(false);
}

void BreakCycle::arm(int stage)
{
    Q_ASSERT_X(std::count_if(timers_.begin(), timers_.end(), [](auto &t) { return t->isEnabled(); }) == 1,
               "cycle::BreakCycle::arm", "a second stage armed while another one waits");
    stageTimer(stage).setEnabled(true);
}

// The last stage wraps round: its remainder is 0, so next is 1.
void BreakCycle::stageExpired(int stage)
{
    const Stage &row = kStages[stage - 1];
    const int next = stage % kStageCount + 1;
    if (row.action == StageAction::WorkStep) {
        const std::optional<settings::SettingCode> code = readCode_();
        if (!code)
            return;  // hold: this stage expires again after its interval and reads again
        // Set before the next stage is armed, so a changed setting takes effect from the very next
        // wait.
        stageTimer(next).setInterval(workWait(*code));
    }
    onStage_(row);
    // Arming comes before disabling because arm() asserts that exactly one timer, the expiring
    // one, is still enabled. The next wait starts only after onStage_ returns.
    arm(next);
    stageTimer(stage).setEnabled(false);
}

} // namespace cycle

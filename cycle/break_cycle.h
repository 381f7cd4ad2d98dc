#pragma once
// The break cycle as an object of its own: the 33 stage timers, Timer1 to
// Timer33, run by the stage table. It times the stages and reads the code at
// each work step; what a stage shows is its owner's, the main window's, so
// that the cycle also runs with no window at all.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"
#include "stages.h"
#include "timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cycle {

class BreakCycle {
public:
    using CodeSource = std::function<std::optional<settings::SettingCode>()>;
    // Called at every stage's expiry but a work step's that holds, before the next stage is armed.
    using StageExpired = std::function<void(const Stage &)>;

    // Creates the timers with their initial waits and arms stage 1.
    BreakCycle(ui::Clock &clock, CodeSource readCode, StageExpired onStage);
    ~BreakCycle();

    // Stage n's timer.
    ui::Timer &stageTimer(int stage) const { return *timers_[stage - 1]; }

    // No stage expires again.
    void stop();

private:
    void stageExpired(int stage);
    void arm(int stage);

    CodeSource readCode_;
    StageExpired onStage_;
    std::vector<std::unique_ptr<ui::Timer>> timers_;
};

} // namespace cycle

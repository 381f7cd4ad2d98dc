#pragma once
// The moments the stage table makes, for tests and benchmarks to take rather
// than copy: when each stage's wait ends, and when the user sees the notice,
// the break and the main window again. In milliseconds from the start of a
// cycle (stage 1 armed, the main window shown), for a cycle whose work steps
// all read the same code.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages.h"

#include <QtGlobal>

namespace cycle {

// The wait stage n runs with: a work step arms the stage after it with the code's wait.
constexpr int stageWait(int stage, settings::SettingCode code)
{
    const bool armedByWorkStep = stage > 1 && kStages[stage - 2].action == StageAction::WorkStep;
    return armedByWorkStep ? workWait(code) : kStages[stage - 1].wait;
}

// When stage n expires.
constexpr qint64 stageEnd(int stage, settings::SettingCode code)
{
    qint64 end = 0;
    for (int s = 1; s <= stage; ++s)
        end += stageWait(s, code);
    return end;
}

// The first stage that does the action.
constexpr int stageOf(StageAction action)
{
    for (int stage = 1; stage <= kStageCount; ++stage) {
        if (kStages[stage - 1].action == action)
            return stage;
    }
    return 0;
}

struct Moments {
    qint64 mainWindowHidden;  // the work period begins
    qint64 notice;            // the notice shown
    qint64 breakWindow;       // the notice hidden, the break window shown counting down
    qint64 farewell;          // "0" and the farewell: the countdown is over
    qint64 mainWindowAgain;   // the break window hidden, the main window shown: the next cycle begins
};

constexpr Moments momentsOf(settings::SettingCode code)
{
    return {
        .mainWindowHidden = stageEnd(stageOf(StageAction::HideMainWindow), code),
        .notice = stageEnd(stageOf(StageAction::ShowNotice), code),
        .breakWindow = stageEnd(stageOf(StageAction::NoticeToBreak), code),
        .farewell = stageEnd(stageOf(StageAction::Farewell), code),
        .mainWindowAgain = stageEnd(stageOf(StageAction::EndOfBreak), code),
    };
}

} // namespace cycle

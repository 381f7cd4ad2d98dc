#pragma once
// The break cycle as one table: 33 stages, each the wait of its timer and
// what happens when that wait is over. Stage n arms stage n % 33 + 1.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include <array>

namespace cycle {

enum class StageAction {
    HideMainWindow,       // the splash has been seen for its 3 s
    WorkStep,             // read the code; arm the next stage with its work wait, or hold
    ShowNotice,
    NoticeToBreak,        // hide the notice, show the break window
    Countdown,            // write the number and the wait line
    Farewell,             // "0" and the farewell text, the other lines emptied
    EndOfBreak,           // farewell emptied, break window hidden, main window shown
};

struct Stage {
    int wait;  // initial interval, ms; a work step overwrites its successor's
    StageAction action;
    const char16_t *number = nullptr;    // Countdown: text of Form3.Label2
    const char16_t *waitLine = nullptr;  // Countdown: text of Form3.Label4
};

inline constexpr int kStageCount = 33;

inline constexpr std::array<Stage, kStageCount> kStages = {{
    {3000, StageAction::HideMainWindow},
    {60000, StageAction::WorkStep},  // 2: always 60 s, whatever the code
    {60000, StageAction::WorkStep},  // 3 to 20: waits written by the step before
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},
    {60000, StageAction::WorkStep},  // 20: arms the notice stage with the work wait
    {60000, StageAction::ShowNotice},
    {6000, StageAction::NoticeToBreak},
    {2000, StageAction::Countdown, u"18", u"Please Wait Few Seconds.................."},
    {2000, StageAction::Countdown, u"16", u"Please Wait Few Seconds................"},
    {2000, StageAction::Countdown, u"14", u"Please Wait Few Seconds.............."},
    {2000, StageAction::Countdown, u"12", u"Please Wait Few Seconds............"},
    {2000, StageAction::Countdown, u"10", u"Please Wait Few Seconds.........."},
    {2000, StageAction::Countdown, u"8", u"Please Wait Few Seconds........"},
    {2000, StageAction::Countdown, u"6", u"Please Wait Few Seconds......"},
    {2000, StageAction::Countdown, u"4", u"Please Wait Few Seconds...."},
    {2000, StageAction::Countdown, u"2", u"Please Wait Few Seconds.."},
    {2000, StageAction::Farewell},
    {1000, StageAction::EndOfBreak},
}};

// The wait that a work step gives the stage it arms.
constexpr int workWait(settings::SettingCode code)
{
    switch (code) {
    case settings::SettingCode::Minutes20: return 60000;
    case settings::SettingCode::Minutes30: return 60000 + 30000;
    case settings::SettingCode::Minutes45: return 60000 + 60000 + 15000;
    case settings::SettingCode::Minutes60: return 60000 + 60000 + 60000;
    }
    return 60000;
}

// Every code a work step can read.
using settings::kCodes;

} // namespace cycle

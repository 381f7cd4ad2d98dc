#pragma once
// The main window: the splash seen at start-up and after every break, and the
// owner of the break cycle, whose 33 stage timers drive the cycle windows.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "break_cycle.h"
#include "form.h"

namespace cycle {

class Form1 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form1";
    explicit Form1(ui::Windows &windows);
    ~Form1() override;

    void Form_Load() override;

    // Stage n's timer, Timer1 to Timer33.
    ui::Timer &stageTimer(int stage) const { return cycle_.stageTimer(stage); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What a stage shows: the cycle windows, their label texts.
    void showStage(const Stage &row);

    BreakCycle cycle_;
};

} // namespace cycle

#pragma once
// The main window: the splash seen at start-up and after every break, and the
// owner of the 33 stage timers that drive the whole break cycle.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "timer.h"

#include <memory>
#include <vector>

namespace cycle {

class Form1 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form1";
    explicit Form1(ui::Windows &windows);
    ~Form1() override;

    void Form_Load() override;

    // Stage n's timer, Timer1 to Timer33.
    ui::Timer &stageTimer(int stage) const { return *timers_[stage - 1]; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void stageExpired(int stage);
    void arm(int stage);

    std::vector<std::unique_ptr<ui::Timer>> timers_;
};

} // namespace cycle

#pragma once
// The real main window and its real stage table in virtual time, with a
// record of what a person would see: "(ms) Form3 shown", "(ms) Form3.Label2 = 18".
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_clock.h"
#include "windows.h"

#include <QStringList>
#include <map>

namespace testing {

class CycleRig {
public:
    CycleRig();
    ~CycleRig();

    VirtualClock clock;
    ui::Windows windows{clock};

    // Loads and shows the main window as start-up does, then records.
    void start();
    void runUntil(qint64 ms) { clock.advanceTo(ms); }

    // What changed on screen, in order, since the last take().
    QStringList take();

    // The one enabled stage, or 0 (checked after every expiry).
    int enabledStage() const;
    int enabledInterval() const;
    bool oneStageArmedAfterEveryExpiry() const { return invariantHeld_; }

    // Records what changed on screen now (after a close through the frame, say).
    void observe();

private:
    std::map<QString, QString> snapshot() const;

    std::map<QString, QString> seen_;
    QStringList events_;
    bool invariantHeld_ = true;
};

// Rows missing from or extra to an expected timeline, for a readable failure.
QString timelineDifference(const QStringList &expected, const QStringList &actual);

} // namespace testing

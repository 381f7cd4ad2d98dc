#pragma once
// The figures as Markdown tables, with the goals they are held to.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"
#include "startup.h"
#include "windows_memory.h"

#include <string>

namespace bench {

struct Conditions {
    std::string date{}, commit{}, loadBefore{}, loadAfter{};
    int startUpRuns = 0;
};

void printReport(const Conditions &conditions, const StartUpTimes &startUp, const SessionFigures &session,
                 const WindowsMemory &windows);

} // namespace bench

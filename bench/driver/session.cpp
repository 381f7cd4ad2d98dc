// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "pump.h"
#include "x_server.h"

#include <stdexcept>

namespace bench {

namespace {

using namespace std::chrono_literals;
using harness::Clock;
using harness::millisecondsBetween;

// Counted from each program's own start, so both are read at the same age.
constexpr auto kPssAfter = 15s;
// Idle time starts once the main window has gone and its hiding settled.
constexpr auto kIdleFrom = 2s;
constexpr auto kReadEvery = 60s;

} // namespace

// Runs both programs at once and goes through fixed moments: window shown, window hidden, idle
// start, memory, idle end, last read. Every wait goes through pumpUntil() with the opens, so that
// reads of the settings file are stamped as they come in. A window that does not show or hide in
// time, or too few reads, throws.
SessionFigures runSession(const Programs &programs, int reads)
{
    using Manager = harness::XServer::WindowManager;
    harness::XServer ourServer(Manager::Openbox), baselineServer(Manager::Openbox);
    harness::WindowWatch ourWatch(ourServer.display()), baselineWatch(baselineServer.display());
    // Set up before the program starts, so that none of its opens is missed; temp.dat must already
    // exist to be watched.
    FileOpens opens(programs.folder + "/temp.dat");

    harness::ChildProcess ours({.arguments = {programs.ours}, .display = ourServer.display(),
                                .workingDirectory = programs.folder});
    harness::ChildProcess baseline({.arguments = {programs.baseline}, .display = baselineServer.display(),
                                    .workingDirectory = programs.folder});

    const auto shown = ourWatch.waitForEvent(kOurTitle, true, 0, 30s);
    if (!shown || !baselineWatch.waitForEvent(kBaselineTitle, true, 0, 30s))
        throw std::runtime_error("a main window did not show");
    const auto hidden = ourWatch.waitForEvent(kOurTitle, false, 0, 30s);
    if (!hidden)
        throw std::runtime_error("the main window did not hide");

    SessionFigures figures;
    figures.shownToHiddenMs = millisecondsBetween(shown->at, hidden->at);

    // Idle from just after the hiding to just after the last read timed:
    // each program's timer expires once a minute in it.
    const Clock::time_point idleStart = hidden->at + kIdleFrom;
    // With 3 reads this is 182 s after the hiding, 2 s past the third expiry.
    const Clock::time_point idleEnd = hidden->at + kReadEvery * reads + kIdleFrom;
    pumpUntil(idleStart, ourWatch, &opens);
    const CpuSnapshot ourStart = cpuSnapshot(ours.pid()), baselineStart = cpuSnapshot(baseline.pid());
    const Clock::time_point measuredFrom = Clock::now();

    // If this moment has already passed, the wait returns after one drain and memory is read at
    // once.
    pumpUntil(ours.startedAt() + kPssAfter, ourWatch, &opens);
    figures.pssOurs = pssMegabytes(ours.pid());
    figures.ussOurs = ussMegabytes(ours.pid());
    pumpUntil(baseline.startedAt() + kPssAfter, ourWatch, &opens);
    figures.pssBaseline = pssMegabytes(baseline.pid());
    figures.ussBaseline = ussMegabytes(baseline.pid());

    pumpUntil(idleEnd, ourWatch, &opens);
    figures.idleOurs = cpuSnapshot(ours.pid()) - ourStart;
    figures.idleBaseline = cpuSnapshot(baseline.pid()) - baselineStart;
    figures.idleSeconds = millisecondsBetween(measuredFrom, Clock::now()) / 1000;
    baseline.stop();

    const auto enoughReads = [&] { return opens.opens().size() >= static_cast<std::size_t>(reads); };
    // Grants late reads up to 10 s more, and ends as soon as there are enough.
    pumpUntil(idleEnd + 10s, ourWatch, &opens, enoughReads);
    if (!enoughReads())
        throw std::runtime_error("the program did not read its settings file every minute");
    // The first wait is counted from the hiding. Reads at 60010 and 120030 ms after it give steps
    // of 60010 and 60020.
    Clock::time_point previous = hidden->at;
    for (int i = 0; i < reads; ++i) {
        const Clock::time_point read = opens.opens()[i];
        figures.readAfterPrevious.push_back(millisecondsBetween(previous, read));
        figures.readSinceHidden.push_back(millisecondsBetween(hidden->at, read));
        previous = read;
    }
    return figures;
}

} // namespace bench

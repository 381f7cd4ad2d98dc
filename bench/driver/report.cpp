// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "moments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Goals the program is held to.
constexpr double kMaxRatio = 1.25;
// The limit applies to the size of the error, so a timer that fires early is judged like one that
// fires late.
constexpr double kMaxTimerErrorMs = 20;
// Compared with the signed difference, so memory that ends below the starting figure counts as
// within the goal.
constexpr double kMaxRetainedMb = 2;

// Takes a copy to sort, so the caller's runs keep their order for the list printed later. An even
// count averages the middle two: 400, 380, 420, 390 gives 395. No values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char *met(bool yes)
{
    return yes ? "met" : "**not met**";
}

// The format goes to printf for each figure in turn, so it must consume exactly one double. The
// verdict uses the unrounded ratio: 500 against 400 is 1.25 and met, while 1.254 also prints as
// 1.25 but is not met.
void comparison(const char *what, double ours, double baseline, const char *format)
{
    const double ratio = baseline > 0 ? ours / baseline : 0;
    std::printf("| %s | ", what);
    std::printf(format, ours);
    std::printf(" | ");
    std::printf(format, baseline);
    std::printf(" | %.2f | <= %.2f | %s |\n", ratio, kMaxRatio, met(ratio <= kMaxRatio));
}

// A positive error means late: 60015 against 60000 prints +15.0 and is met, 59975 prints -25.0 and
// is not.
void timer(const std::string &what, double measuredMs, double idealMs)
{
    const double error = measuredMs - idealMs;
    std::printf("| %s | %.0f | %.1f | %+.1f | %s |\n", what.c_str(), idealMs, measuredMs, error,
                met(std::abs(error) <= kMaxTimerErrorMs));
}

} // namespace

void printReport(const Conditions &conditions, const StartUpTimes &startUp, const SessionFigures &session,
                 const WindowsMemory &windows)
{
    std::printf("\nArdenvue benchmarks, %s, commit %s; load average before: %s, after: %s\n\n",
                conditions.date.c_str(), conditions.commit.c_str(), conditions.loadBefore.c_str(),
                conditions.loadAfter.c_str());

    std::printf("| Measure | Ardenvue | Baseline | Ratio | Goal | |\n|---|---|---|---|---|---|\n");
    // Shared by two row labels; comparison() prints the text before the second snprintf overwrites
    // it.
    char what[128];
    std::snprintf(what, sizeof what, "Start-up to main window mapped, median of %d (ms)", conditions.startUpRuns);
    comparison(what, median(startUp.ours), median(startUp.baseline), "%.0f");
    comparison("PSS 15 s after start (MiB)", session.pssOurs, session.pssBaseline, "%.1f");
    // Written out here instead of through comparison(), because this row shows a ratio but has no
    // goal or verdict.
    std::printf("| Private memory (USS) at the same moment (MiB) | %.1f | %.1f | %.2f | | |\n", session.ussOurs,
                session.ussBaseline, session.ussBaseline > 0 ? session.ussOurs / session.ussBaseline : 0);
    std::snprintf(what, sizeof what, "CPU time over %.0f s of the work period, %zu timer expiries each (ms)",
                  session.idleSeconds, session.readAfterPrevious.size());
    comparison(what, session.idleOurs.scheduledMs, session.idleBaseline.scheduledMs, "%.2f");
    std::printf("| utime + stime over the same time (ms, in clock ticks) | %.0f | %.0f | | | |\n",
                session.idleOurs.ticksMs, session.idleBaseline.ticksMs);
    // The counts are integers, so one is cast to double before dividing; otherwise 150 against 100
    // would print 1.00, not 1.50. A baseline without switches prints 0.
    std::printf("| Context switches over the same time, all threads | %ld (%ld threads) | %ld (%ld threads) | %.2f | "
                "timer expiries and X traffic only | |\n",
                session.idleOurs.switches, session.idleOurs.threads, session.idleBaseline.switches,
                session.idleBaseline.threads,
                session.idleBaseline.switches ? double(session.idleOurs.switches) / session.idleBaseline.switches : 0);

    std::printf("\nStart-up runs (ms), Ardenvue:");
    for (double t : startUp.ours)
        std::printf(" %.0f", t);
    std::printf("; baseline:");
    for (double t : startUp.baseline)
        std::printf(" %.0f", t);
    std::printf("\n");

    std::printf("\n| Timer expiry, seen from outside | Ideal (ms) | Measured (ms) | Error (ms) | Within %.0f ms |\n"
                "|---|---|---|---|---|\n",
                kMaxTimerErrorMs);
    // Its wait starts at load, some way before the window maps: no verdict from outside.
    // The stage table's own waits: the main window's, then those of the work
    // steps, each reading the file, of the default period the bench runs.
    constexpr double mainWindowMs = cycle::momentsOf(settings::kDefaultCode).mainWindowHidden;
    constexpr double workStepMs = cycle::workWait(settings::kDefaultCode);
    // The wait is already running when the window maps, so the measured time tends to fall short
    // by that head start and the error to be negative.
    std::printf("| Main window hides, after it mapped (its wait starts at load, before the map) | %.0f | %.1f | %+.1f "
                "| not seen from outside |\n",
                mainWindowMs, session.shownToHiddenMs, session.shownToHiddenMs - mainWindowMs);
    // Each read is timed from the one before it, so these rows show the error of single waits.
    for (std::size_t i = 0; i < session.readAfterPrevious.size(); ++i) {
        const std::string since = i == 0 ? "the main window hid" : "the read before";
        timer("Settings read " + std::to_string(i + 1) + ", after " + since, session.readAfterPrevious[i], workStepMs);
    }
    // The ideal grows with each read but the tolerance does not, which exposes drift: waits that
    // are each 8 ms late pass one by one above, yet the third read is 24 ms late here and fails.
    for (std::size_t i = 0; i < session.readSinceHidden.size(); ++i) {
        timer("Settings read " + std::to_string(i + 1) + ", after the main window hid (accumulated)",
              session.readSinceHidden[i], workStepMs * double(i + 1));
    }

    std::printf("\n| Ardenvue PSS (MiB) | Before opening | Open | Closed again | Retained | Within %.0f MiB |\n"
                "|---|---|---|---|---|---|\n",
                kMaxRetainedMb);
    // Relies on closed having an entry for each one in open; measureWindowsMemory trims open to
    // that length when a round breaks off. Every round is compared with the same first reading, so
    // growth adds up: from 60.0, closing at 61.5 and then 63.0 gives +1.5, met, and +3.0, not met.
    for (std::size_t round = 0; round < windows.open.size(); ++round) {
        const double retained = windows.closed[round] - windows.before;
        std::printf("| Round %zu | %.1f | %.1f | %.1f | %+.1f | %s |\n", round + 1, windows.before,
                    windows.open[round], windows.closed[round], retained, met(retained <= kMaxRetainedMb));
    }
    if (!windows.failure.empty())
        std::printf("\nWindows round stopped: %s.\n", windows.failure.c_str());
    // The names are gathered in the first round only, so a stop during that round leaves the list
    // short.
    std::printf("\nOpened each round:");
    for (const std::string &name : windows.opened)
        std::printf(" %s", name.c_str());
    // "Twentyfold" is fixed text and has to agree with kSpeedUp in windows_memory.cpp.
    std::printf(" (with Form9 open and Form1 loaded%s)\n",
                windows.cycleWindowsLoaded ? "; Form2 and Form3 loaded by a whole cycle run first, clock sped up "
                                             "twentyfold with libfaketime"
                                           : "; Form2 and Form3 not seen: libfaketime is missing or the cycle "
                                             "windows did not show");
}

} // namespace bench

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_memory.h"

#include "moments.h"
#include "pointer.h"
#include "process_stats.h"
#include "pump.h"
#include "x_server.h"

#include <set>
#include <stdexcept>

namespace bench {

namespace {

using namespace std::chrono_literals;
using harness::Clock;
using harness::WindowId;

// A button to click, in which window, at its design rectangle's middle
// (twips, 12 to the pixel), and the window it opens.
struct Click {
    const char *in;
    int left, top, width, height;
    const char *opens;
};
constexpr Click kClicks[] = {
    {"Form9", 7560, 120, 1212, 1092, "Form7"},   // help
    {"Form9", 6360, 120, 1212, 1092, "Form8"},   // refresh-rate guide
    {"Form9", 7440, 2880, 1212, 1212, "Form6"},  // methods
    {"Form9", 6240, 2880, 1212, 1212, "Form4"},  // settings
    {"Form4", 3240, 2040, 1332, 492, "Form5"},   // the settings window's Cancel: confirmation
};

// How much faster the program's clock runs, where libfaketime is installed.
constexpr int kSpeedUp = 20;

// Time for deferred deletions and repaints to finish before memory is read.
constexpr auto kSettle = 2s;

class Driver {
public:
    Driver(const harness::XServer &server, harness::WindowWatch &watch) : server_(server), watch_(watch) {}

    WindowId only(const char *title)
    {
        std::vector<WindowId> windows;
        watch_.waitUntil([&] { return (windows = watch_.mapped(title)).size() == 1; }, 10s);
        if (windows.size() != 1)
            throw std::runtime_error(std::string("no window ") + title);
        return windows.front();
    }

    void open(const Click &click)
    {
        const WindowId window = only(click.in);
        watch_.activate(window);
        const bool onTop = watch_.waitUntil([&] { auto s = watch_.stacking(); return !s.empty() && s.back() == window; },
                                            5s);
        if (!onTop || !harness::click(server_.display(), window, (click.left + click.width / 2) / 12,
                                      (click.top + click.height / 2) / 12))
            throw std::runtime_error(std::string("cannot click in ") + click.in);
        only(click.opens);
    }

    void close(const char *title)
    {
        const WindowId window = only(title);
        watch_.closeThroughFrame(window);
        if (!watch_.waitUntil([&] { return !watch_.isMapped(window); }, 10s))
            throw std::runtime_error(std::string("cannot close ") + title);
    }

private:
    const harness::XServer &server_;
    harness::WindowWatch &watch_;
};

} // namespace

WindowsMemory measureWindowsMemory(const Programs &programs, int rounds)
{
    harness::XServer server(harness::XServer::WindowManager::Openbox);
    harness::WindowWatch watch(server.display());
    WindowsMemory memory;
    std::vector<std::string> environment;
    if (!programs.faketime.empty())
        environment = {"LD_PRELOAD=" + programs.faketime, "FAKETIME=+0 x" + std::to_string(kSpeedUp)};
    harness::ChildProcess ours({.arguments = {programs.ours}, .display = server.display(),
                                .workingDirectory = programs.folder, .environment = environment});

    // Until the main window has hidden: at start, or with the clock sped up,
    // at the end of the first break, after the notice and break windows.
    constexpr cycle::Moments moments = cycle::momentsOf(settings::SettingCode::Minutes20);
    const double firstCycleMs = programs.faketime.empty() ? moments.mainWindowHidden
                                                          : (moments.mainWindowAgain + moments.mainWindowHidden) / kSpeedUp;
    const auto firstCycle = std::chrono::duration<double>(firstCycleMs / 1000);
    pumpUntil(ours.startedAt() + std::chrono::duration_cast<Clock::duration>(firstCycle) + 2s, watch);
    if (!ours.isRunning())
        throw std::runtime_error("the program ended by itself");
    // The main, notice and break windows all carry the program's title.
    std::set<harness::WindowId> cycleWindows;
    for (const auto &event : watch.events()) {
        if (event.title == kOurTitle)
            cycleWindows.insert(event.window);
    }
    memory.cycleWindowsLoaded = cycleWindows.size() == 3;
    pumpUntil(Clock::now() + kSettle, watch);
    memory.before = pssMegabytes(ours.pid());

    Driver driver(server, watch);
    try {
        for (int round = 0; round < rounds; ++round) {
            for (const Click &click : kClicks) {
                driver.open(click);
                if (round == 0)
                    memory.opened.push_back(click.opens);
            }
            pumpUntil(Clock::now() + kSettle, watch);
            memory.open.push_back(pssMegabytes(ours.pid()));
            for (auto it = std::rbegin(kClicks); it != std::rend(kClicks); ++it)
                driver.close(it->opens);
            pumpUntil(Clock::now() + kSettle, watch);
            memory.closed.push_back(pssMegabytes(ours.pid()));
        }
    } catch (const std::runtime_error &error) {
        // The other figures still stand; say what stopped this one.
        memory.failure = error.what();
        if (!ours.isRunning())
            memory.failure += " (the program had ended)";
        memory.open.resize(memory.closed.size());
    }
    return memory;
}

} // namespace bench

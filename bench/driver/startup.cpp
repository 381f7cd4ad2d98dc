// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "pump.h"
#include "x_server.h"

#include <stdexcept>
#include <thread>

namespace bench {

namespace {

double startOnce(const harness::XServer &server, const std::string &program, const std::string &folder,
                 const char *title)
{
    harness::WindowWatch watch(server.display());
    harness::ChildProcess child({.arguments = {program}, .display = server.display(), .workingDirectory = folder});
    const auto mapped = watch.waitForEvent(title, true, 0, std::chrono::seconds(30));
    if (!mapped)
        throw std::runtime_error(std::string("no window \"") + title + "\" from " + program);
    const double elapsed = harness::millisecondsBetween(child.startedAt(), mapped->at);
    child.stop();
    // Let the server and the window manager forget it before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return elapsed;
}

} // namespace

StartUpTimes measureStartUp(const Programs &programs, int runs)
{
    harness::XServer server(harness::XServer::WindowManager::Openbox);
    const auto ours = [&] { return startOnce(server, programs.ours, programs.folder, kOurTitle); };
    const auto baseline = [&] { return startOnce(server, programs.baseline, programs.folder, kBaselineTitle); };
    // A first start of each fills the file cache; it does not count.
    ours();
    baseline();
    StartUpTimes times;
    for (int run = 0; run < runs; ++run) {
        // Alternating which goes first cancels out any effect of the order.
        if (run % 2 == 0) {
            times.ours.push_back(ours());
            times.baseline.push_back(baseline());
        } else {
            times.baseline.push_back(baseline());
            times.ours.push_back(ours());
        }
    }
    return times;
}

} // namespace bench

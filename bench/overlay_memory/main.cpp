// The program's memory (PSS) before the first break, during it and after it,
// where the break window is drawn into the overlay at 3840x2160 pixels: on
// headless sway, one output of that size at scale 2, the program through
// XWayland as in a Wayland session. Its clock is sped up from outside
// through the work period and runs at real speed over the break and after
// it. Usage: ardenvue_overlay_bench PROGRAM [--samples N]
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"
#include "moments.h"
#include "process_stats.h"
#include "program_time.h"
#include "window_watch.h"
#include "x_close.h"

#include <QDir>
#include <QLocalSocket>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Program seconds in the shortest cycle (20 minutes), from the program's own
// stage table: the main window hides, the break window shows until the main
// window's return; the samples before and after keep clear of both.
constexpr cycle::Moments kCycle = cycle::momentsOf(settings::SettingCode::Minutes20);
constexpr double kMainHides = kCycle.mainWindowHidden / 1000.0;
constexpr double kBeforeTheNotice = kCycle.notice / 1000.0 - 53;
constexpr double kBreakShows = kCycle.breakWindow / 1000.0;
constexpr double kBreakEnds = kCycle.mainWindowAgain / 1000.0;
constexpr double kAfterTheBreak = kBreakEnds + kMainHides + 12;
constexpr double kWorkSpeed = 100;

constexpr harness::Compositor::Output kOutput{.width = 3840, .height = 2160, .scale = 2};

void sleepUntil(const harness::ProgramTime &time, double seconds)
{
    std::this_thread::sleep_for(time.realTimeUntil(seconds));
}

// After a speed-up the program must be woken to look at its clock again: a
// connection to its single-copy socket that says nothing does it.
void wakeProgram(const QString &runtimeFolder)
{
    const QStringList sockets = QDir(runtimeFolder).entryList({QStringLiteral("*.socket")}, QDir::System);
    if (sockets.size() != 1)
        throw std::runtime_error("the program has no single-copy socket");
    QLocalSocket socket;
    socket.connectToServer(QDir(runtimeFolder).filePath(sockets.front()));
    socket.waitForConnected(1000);
    socket.abort();
}

// The median of `samples` readings a second apart, from program second `from`.
double pssAt(pid_t pid, const harness::ProgramTime &time, double from, int samples)
{
    std::vector<double> readings;
    sleepUntil(time, from);
    for (int i = 0; i < samples; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(1s);
        readings.push_back(bench::pssMegabytes(pid));
    }
    std::sort(readings.begin(), readings.end());
    return readings[readings.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [--samples N]\n", argv[0]);
        return 2;
    }
    const int samples = argc >= 4 && std::string(argv[2]) == "--samples" ? std::max(1, std::atoi(argv[3])) : 5;
    if (!harness::Compositor::missingPackages(harness::Compositor::Kind::Sway).empty()
        || !harness::ProgramTime::available(ARDENVUE_FAKETIME)) {
        std::fprintf(stderr, "needs sway, grim, xwayland and libfaketime (scripts/setup.sh test)\n");
        return 1;
    }
    namespace fs = std::filesystem;
    char folderTemplate[] = "/tmp/ardenvue-overlay-bench-XXXXXX";
    const fs::path folder = mkdtemp(folderTemplate);
    int status = 0;
    try {
        // The program beside a settings file for the shortest cycle.
        fs::copy_file(argv[1], folder / "ardenvue");
        std::ofstream(folder / "temp.dat", std::ios::binary) << "1\r\n";
        const fs::path runtime = folder / "runtime";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);

        const auto compositor = harness::Compositor::start(harness::Compositor::Kind::Sway, kOutput);
        if (compositor->xAuthority().empty())
            unsetenv("XAUTHORITY");
        else
            setenv("XAUTHORITY", compositor->xAuthority().c_str(), 1);
        harness::WindowWatch watch(compositor->xDisplay());
        fs::create_symlink(compositor->waylandDisplay(), runtime / "wayland-0");
        harness::ProgramTime time(ARDENVUE_FAKETIME, runtime.string(), 1);
        std::vector<std::string> environment = time.environment();
        environment.insert(environment.end(), {
            "XDG_RUNTIME_DIR=" + runtime.string(),
            "HOME=" + runtime.string(),
            "WAYLAND_DISPLAY=wayland-0",
            "DISPLAY=" + compositor->xDisplay(),
            "XAUTHORITY=" + compositor->xAuthority(),
            "QT_QPA_PLATFORM=",
        });
        harness::ChildProcess program({
            .arguments = {(folder / "ardenvue").string()},
            .workingDirectory = folder.string(),
            .environment = environment,
        });
        time.startedAt(program.startedAt());
        // The user closes the welcome window before they work.
        const auto welcome = watch.waitForEvent("Form9", true, 0, 30s);
        if (!welcome || !harness::askToClose(compositor->xDisplay(), welcome->window))
            throw std::runtime_error("the welcome window did not show");

        sleepUntil(time, kMainHides + 0.5);
        time.setSpeed(kWorkSpeed);
        wakeProgram(QString::fromStdString(runtime.string()));
        const double before = pssAt(program.pid(), time, kBeforeTheNotice, 1);
        sleepUntil(time, kBreakShows - 10);
        time.setSpeed(1);
        const double during = pssAt(program.pid(), time, kBreakShows + 8, samples);
        const double after = pssAt(program.pid(), time, kAfterTheBreak, samples);
        if (!program.isRunning() || time.now() < kBreakEnds)
            throw std::runtime_error("the program did not run through the break");

        std::printf("Overlay memory: headless sway, one %dx%d output at scale %g, program through XWayland\n",
                    kOutput.width, kOutput.height, kOutput.scale);
        std::printf("  PSS before the first notice  %6.1f MiB\n", before);
        std::printf("  PSS during the break         %6.1f MiB (median of %d, a second apart)\n", during, samples);
        std::printf("  PSS after the break          %6.1f MiB (median of %d)\n", after, samples);
        program.stop();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "ardenvue_overlay_bench: %s\n", error.what());
        status = 1;
    }
    fs::remove_all(folder);
    return status;
}

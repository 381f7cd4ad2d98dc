// Runs every benchmark and prints the table: ardenvue_bench PROGRAM BASELINE
// [--runs N] [--reads N] [--rounds N] [--commit ID]
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Sets up a private folder for the program, runs the start-up, session and windows measurements in
// it one after another, and prints one report from their results. The settings file has to be in
// place before the first start, and the folder has to outlast the last measurement, because the
// program runs from it.
std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string today()
{
    char text[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %Z", std::localtime(&now));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM BASELINE [--runs N] [--reads N] [--rounds N] [--commit ID]\n",
                     argv[0]);
        return 2;
    }
    int runs = 11, reads = 3, rounds = 3;
    bench::Conditions conditions{.date = today(), .commit = "unknown"};
    // Options come in pairs from argv[3]. An unknown option is skipped along with its value, and a
    // last option without a value is ignored.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (option == "--reads")
            reads = std::atoi(argv[i + 1]);
        else if (option == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (option == "--commit")
            conditions.commit = argv[i + 1];
    }
    conditions.startUpRuns = runs;

    // The program runs from a folder of its own, beside a settings file for
    // 20 minutes, so that its reads of the file can be watched.
    namespace fs = std::filesystem;
    // mkdtemp() writes the folder's final name over the X's, so this has to be a writable array.
    char folderTemplate[] = "/tmp/ardenvue-bench-XXXXXX";
    const fs::path folder = mkdtemp(folderTemplate);
    fs::copy_file(argv[1], folder / "ardenvue");
    std::ofstream(folder / "temp.dat", std::ios::binary) << "1\r\n";
    // The baseline's path is made absolute because it is started with the new folder as its
    // working directory, where a relative path would no longer lead to it.
    const bench::Programs programs{
        .ours = folder / "ardenvue",
        .baseline = fs::absolute(argv[2]),
        .folder = folder,
        .faketime = fs::exists(ARDENVUE_FAKETIME) ? ARDENVUE_FAKETIME : "",
    };

    conditions.loadBefore = loadAverage();
    int status = 0;
    // An error in one measurement skips those after it and the report, but the folder is still
    // removed and the exit status becomes 1.
    try {
        std::fprintf(stderr, "start-up: %d runs each...\n", runs);
        const bench::StartUpTimes startUp = bench::measureStartUp(programs, runs);
        std::fprintf(stderr, "memory, idle cost and timers: %d s...\n", 5 + 60 * reads);
        const bench::SessionFigures session = bench::runSession(programs, reads);
        std::fprintf(stderr, "windows opened and closed: about %d s...\n", programs.faketime.empty() ? 20 : 90);
        const bench::WindowsMemory windows = bench::measureWindowsMemory(programs, rounds);
        conditions.loadAfter = loadAverage();
        bench::printReport(conditions, startUp, session, windows);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "ardenvue_bench: %s\n", error.what());
        status = 1;
    }
    fs::remove_all(folder);
    return status;
}

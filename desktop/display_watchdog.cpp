// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_watchdog.h"

#include "display_check.h"

#include <chrono>
#include <unistd.h>

namespace desktop {

DisplayWatchdog::DisplayWatchdog(QByteArray qtPlatform, QByteArray display, QByteArray waylandDisplay,
                                 QString program)
    : qtPlatform_(std::move(qtPlatform)), display_(std::move(display)), waylandDisplay_(std::move(waylandDisplay)),
      program_(std::move(program)), thread_(&DisplayWatchdog::watch, this)
{
}

DisplayWatchdog::~DisplayWatchdog()
{
    disarm();
}

void DisplayWatchdog::disarm()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        armed_ = false;
    }
    disarmed_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void DisplayWatchdog::watch()
{
    std::unique_lock<std::mutex> hold(mutex_);
    while (!disarmed_.wait_for(hold, std::chrono::milliseconds(kDisplayAnswerMs), [this] { return !armed_; })) {
        hold.unlock();
        const auto problem = displayProblem(qtPlatform_, display_, waylandDisplay_);
        hold.lock();
        if (problem && armed_) {
            // The main thread is held inside the display's library: nothing
            // of the program's can run to an orderly end, and stdio may be
            // held by it.
            const QByteArray line = noDisplayMessage(*problem, program_).toLocal8Bit() + '\n';
            const ssize_t written = write(STDERR_FILENO, line.constData(), std::size_t(line.size()));
            Q_UNUSED(written)
            _exit(1);
        }
    }
}

} // namespace desktop

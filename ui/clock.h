#pragma once
// Where timer expiries come from. The program runs on Qt's precise timers;
// tests substitute a virtual clock, so a whole cycle runs in milliseconds.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <memory>

namespace ui {

// One repeating countdown: after start(ms), it calls its expiry handler every
// ms milliseconds until stopped; start() while running begins a fresh wait.
class Countdown {
public:
    virtual ~Countdown() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<Countdown> createCountdown(std::function<void()> onExpiry) = 0;
};

// Qt's timers with Qt::PreciseTimer: the default coarse timers may fire up to
// 5% off, nine seconds on a three-minute wait.
class QtClock final : public Clock {
public:
    std::unique_ptr<Countdown> createCountdown(std::function<void()> onExpiry) override;
};

} // namespace ui

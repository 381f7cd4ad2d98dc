#pragma once
// A timer control: an interval and an enabled flag. Enabling starts a wait of
// the interval in force at that moment; while enabled it expires again after
// every further interval; disabled, it never expires.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <QString>
#include <functional>
#include <memory>

namespace ui {

class Timer {
public:
    Timer(Clock &clock, QString name, int interval, std::function<void()> onExpiry);

    const QString &name() const { return name_; }
    int interval() const { return interval_; }
    bool isEnabled() const { return enabled_; }

    // Takes effect at the next enabling, as the cycle expects.
    void setInterval(int milliseconds) { interval_ = milliseconds; }
    void setEnabled(bool enabled);

private:
    QString name_;
    int interval_;
    bool enabled_ = false;
    std::unique_ptr<Countdown> countdown_;
};

} // namespace ui

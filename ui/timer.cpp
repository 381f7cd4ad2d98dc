// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer.h"

namespace ui {

Timer::Timer(Clock &clock, QString name, int interval, std::function<void()> onExpiry)
    : name_(std::move(name)), interval_(interval), countdown_(clock.createCountdown(std::move(onExpiry)))
{
}

void Timer::setEnabled(bool enabled)
{
    // Enabling an already enabled timer does not restart its wait, so an interval changed from 500
    // to 200 meanwhile is passed on only after disabling and enabling again.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        countdown_->start(interval_);
    else
        countdown_->stop();
}

} // namespace ui

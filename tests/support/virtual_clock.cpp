// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_clock.h"

#include <algorithm>

namespace testing {

// Keeps one shared entry per countdown in a list and steps now_ from one due time to the next,
// running the handlers on the way. A countdown holds a reference to its clock and takes its entry
// off the list when destroyed, so the clock must outlive it.
class VirtualClock::VirtualCountdown final : public ui::Countdown {
public:
    VirtualCountdown(VirtualClock &clock, std::shared_ptr<Entry> entry) : clock_(clock), entry_(std::move(entry)) {}
    ~VirtualCountdown() override
    {
        entry_->running = false;
        clock_.entries_.remove(entry_);
    }
    void start(int milliseconds) override
    {
        Q_ASSERT(milliseconds > 0);
        entry_->running = true;
        entry_->interval = milliseconds;
        entry_->due = clock_.now_ + milliseconds;
        entry_->startedSeq = ++clock_.seq_;
    }
    void stop() override { entry_->running = false; }

private:
    VirtualClock &clock_;
    std::shared_ptr<Entry> entry_;
};

std::unique_ptr<ui::Countdown> VirtualClock::createCountdown(std::function<void()> onExpiry)
{
    auto entry = std::make_shared<Entry>();
    entry->onExpiry = std::move(onExpiry);
    entries_.push_back(entry);
    return std::make_unique<VirtualCountdown>(*this, entry);
}

void VirtualClock::advanceTo(qint64 time)
{
    for (;;) {
        // The search starts anew after each handler, since a handler may start, stop or destroy
        // countdowns. Sharing the entry keeps its function alive even if the handler destroys its
        // own countdown.
        std::shared_ptr<Entry> next;
        for (const auto &e : entries_) {
            if (!e->running || e->due > time)
                continue;
            // Of two entries due at the same time, the one started first goes first.
            if (!next || e->due < next->due || (e->due == next->due && e->startedSeq < next->startedSeq))
                next = e;
        }
        if (!next)
            break;
        now_ = next->due;
        // Moved on before the handler runs, so a start() or stop() inside the handler has the last
        // word.
        next->due += next->interval;  // a repeating wait, as Qt's timers are
        next->onExpiry();
        if (afterExpiry)
            afterExpiry();
    }
    // A target earlier than now_ leaves the time as it is.
    now_ = std::max(now_, time);
}

} // namespace testing

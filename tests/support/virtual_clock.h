#pragma once
// Virtual time for tests: advancing it delivers every expiry that falls due,
// in order, each handler running to its end before the next.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <QtGlobal>
#include <functional>
#include <list>
#include <memory>

namespace testing {

class VirtualClock final : public ui::Clock {
public:
    std::unique_ptr<ui::Countdown> createCountdown(std::function<void()> onExpiry) override;

    qint64 now() const { return now_; }
    void advanceTo(qint64 time);
    void advanceBy(qint64 milliseconds) { advanceTo(now_ + milliseconds); }

    // Called after every expiry's handler has returned.
    std::function<void()> afterExpiry;

private:
    struct Entry {
        std::function<void()> onExpiry;
        bool running = false;
        qint64 due = 0;
        int interval = 0;
        quint64 startedSeq = 0;
    };
    class VirtualCountdown;

    qint64 now_ = 0;
    quint64 seq_ = 0;
    std::list<std::shared_ptr<Entry>> entries_;
};

} // namespace testing

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_keeping.h"

namespace desktop {

FrontStep FrontKeeping::observe(const Surroundings &now)
{
    // While the focus is borrowed, focusOwner_ stays frozen until release(), so it still names the
    // window to give the focus back to.
    if (borrowed_)
        return FrontStep::Nothing;
    if (now.active)
        focusOwner_ = now.active;
    if (now.active && now.activeIsFullScreen && now.active != following_) {
        following_ = now.active;
        return FrontStep::FollowFullScreen;
    }
    return FrontStep::Nothing;
}

FrontStep FrontKeeping::check(const Surroundings &now)
{
    if (borrowed_ || !now.fullScreenAbove)
        return FrontStep::Nothing;
    borrowed_ = true;
    return FrontStep::BorrowFocus;
}

NativeWindow FrontKeeping::release()
{
    // Picked before the reset below, which clears the owner and lets the next showing follow or
    // borrow afresh.
    const NativeWindow back = borrowed_ ? focusOwner_ : 0;
    *this = FrontKeeping();
    return back;
}

} // namespace desktop

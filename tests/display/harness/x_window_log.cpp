// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_window_log.h"

#include <X11/Xlib.h>
#include <stdexcept>

namespace harness {

// Opens its own connection to the display, selects focus and structure events on the window, and
// records the size and focus it finds as the first entries. Later events wait on the connection
// until log() drains them, and record() adds an entry where the remembered state changes.
XWindowLog::XWindowLog(const std::string &display, WindowId window) : x_(XOpenDisplay(display.c_str())), window_(window)
{
    if (!x_)
        throw std::runtime_error("cannot open display " + display);
    // Selecting comes before the state is read, so a change in between still arrives as an event
    // instead of being missed.
    XSelectInput(x_, window_, FocusChangeMask | StructureNotifyMask);
    XSync(x_, False);
    // What holds already; an event about the same change that follows is no change.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x_, window_, &attributes))
        record(WindowLogEntry::What::Size, attributes.width, attributes.height);
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(x_, &focus, &revertTo);
    if (focus == window_)
        record(WindowLogEntry::What::FocusGained);
}

XWindowLog::~XWindowLog()
{
    XCloseDisplay(x_);
}

WindowLog XWindowLog::log()
{
    while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        switch (event.type) {
        case FocusIn:
            // NotifyPointer means that the window merely holds the pointer while the focus is set
            // elsewhere.
            if (event.xfocus.detail != NotifyPointer)
                record(WindowLogEntry::What::FocusGained);
            break;
        case FocusOut:
            // Focus moving to a window inside ours, or pointer-root bookkeeping,
            // leaves the keys with the user's window; anything else takes them.
            if (event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer)
                record(WindowLogEntry::What::FocusLost);
            break;
        case ConfigureNotify:
            // ConfigureNotify also comes for moves and restacking; record() drops those because
            // the size is the same.
            record(WindowLogEntry::What::Size, event.xconfigure.width, event.xconfigure.height);
            break;
        default:
            break;
        }
    }
    return log_;
}

void XWindowLog::record(WindowLogEntry::What what, int width, int height)
{
    switch (what) {
    case WindowLogEntry::What::FocusGained:
    case WindowLogEntry::What::FocusLost: {
        const bool focused = what == WindowLogEntry::What::FocusGained;
        // Entries for focus therefore alternate: a second FocusGained in a row is dropped, as is a
        // FocusLost before any gain.
        if (focused == focused_)
            return;
        focused_ = focused;
        break;
    }
    case WindowLogEntry::What::Size:
        if (width == width_ && height == height_)
            return;
        width_ = width;
        height_ = height;
        break;
    }
    // The time is taken when the event is drained, so one that waited on the connection gets the
    // time of the log() call.
    log_.push_back({Clock::now(), what, width, height});
}

} // namespace harness

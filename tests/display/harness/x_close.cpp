// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_close.h"

#include <X11/Xlib.h>

namespace harness {

// Sends the window a WM_DELETE_WINDOW client message over a short-lived connection of its own. A
// true result means the request went out, not that the window has closed.
bool askToClose(const std::string &display, WindowId window)
{
    Display *x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XCloseDisplay(x);  // flushes the request
    return sent;
}

} // namespace harness

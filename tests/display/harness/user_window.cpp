// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdexcept>

namespace harness {

// Opens a plain coloured window over its own X connection, waits until it is mapped, asks for the
// focus and collects the key presses it gets. Hints and state are set before mapping, so that a
// window manager finds them when it first handles the window. Key events wait in the connection's
// queue until keysReceived() drains them into keys_. typeKeys() is the sending side: it works
// through a separate program and reaches this window only while it has the focus.
UserWindow::UserWindow(const std::string &display, Kind kind, std::optional<Rect> place, unsigned long colour)
    : x_(XOpenDisplay(display.c_str()))
{
    if (!x_)
        throw std::runtime_error("cannot open display " + display);
    const Window root = DefaultRootWindow(x_);
    const Rect at = place.value_or(Rect{100, 100, 640, 480});
    window_ = XCreateSimpleWindow(x_, root, at.x, at.y, at.width, at.height, 0, 0, colour);
    if (place) {
        // Where the user put it, which window managers keep.
        XSizeHints position{};
        position.flags = USPosition | USSize;
        position.x = at.x;
        position.y = at.y;
        position.width = at.width;
        position.height = at.height;
        XSetWMNormalHints(x_, window_, &position);
    }
    XStoreName(x_, window_, "user's work");
    // Selected before mapping, or the MapNotify awaited below could be missed.
    XSelectInput(x_, window_, KeyPressMask | StructureNotifyMask);
    XWMHints hints{};
    hints.flags = InputHint;
    // Says that the window relies on the window manager to give it the keyboard focus.
    hints.input = True;
    XSetWMHints(x_, window_, &hints);
    if (kind == Kind::FullScreen) {
        // Asked for before mapping, as video players and slide shows do.
        Atom fullScreen = XInternAtom(x_, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(x_, window_, XInternAtom(x_, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&fullScreen), 1);
    }
    XMapWindow(x_, window_);
    XEvent event;
    // Takes only structure events out of the queue, so key presses stay for keysReceived(). There
    // is no time limit: the constructor blocks until the window is mapped.
    do
        XWindowEvent(x_, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    activate();
}

UserWindow::~UserWindow()
{
    XDestroyWindow(x_, window_);
    XCloseDisplay(x_);
}

void UserWindow::activate()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root window with the masks a window manager listens on; it is a request, and the
    // focus may change later or not at all.
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x_);
}

const std::string &UserWindow::keysReceived()
{
    // Waits until the server has handled all earlier requests, so events it has already sent are
    // in the queue. False keeps them there; True would throw the key presses away.
    XSync(x_, False);
    for (XEvent event; XCheckWindowEvent(x_, window_, KeyPressMask, &event);) {
        // Index 0 is the symbol without modifiers: Shift with a is recorded as "Shift_L a". The
        // record grows from call to call and is never cleared.
        const KeySym symbol = XLookupKeysym(&event.xkey, 0);
        if (const char *name = XKeysymToString(symbol)) {
            if (!keys_.empty())
                keys_ += ' ';
            keys_ += name;
        }
    }
    return keys_;
}

bool typeKeys(const std::string &display, const std::vector<std::string> &keys)
{
    std::vector<std::string> arguments{"xdotool", "key"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    ChildProcess xdotool({.arguments = arguments, .display = display});
    return xdotool.waitForExit() == 0;
}

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace harness {

namespace {

// Windows come and go while we look at them; a query about one that has just
// gone is no error of ours.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

std::vector<unsigned long> propertyList(Display *x, WindowId window, const char *name, Atom type)
{
    Atom property = XInternAtom(x, name, False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(x, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

} // namespace

WindowWatch::WindowWatch(const std::string &display) : x_(XOpenDisplay(display.c_str()))
{
    if (!x_)
        throw std::runtime_error("cannot open display " + display);
    XSetErrorHandler(ignoreErrors);
    XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
    XSync(x_, False);
}

WindowWatch::~WindowWatch()
{
    XCloseDisplay(x_);
}

int WindowWatch::fd() const
{
    return ConnectionNumber(x_);
}

void WindowWatch::pump()
{
    const WindowId root = DefaultRootWindow(x_);
    while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        switch (event.type) {
        case CreateNotify:
            // Its own map is then reported even when its frame, under a busy
            // machine, is gone again before the frame's map is looked at.
            if (event.xcreatewindow.parent == root)
                XSelectInput(x_, event.xcreatewindow.window, StructureNotifyMask);
            break;
        case MapNotify:
            if (known_.count(event.xmap.window))
                record(event.xmap.window, true);
            else
                handleMapped(event.xmap.window);
            break;
        case UnmapNotify:
            if (known_.count(event.xunmap.window))
                record(event.xunmap.window, false);
            break;
        case DestroyNotify:
            frames_.erase(event.xdestroywindow.window);
            if (known_.count(event.xdestroywindow.window)) {
                record(event.xdestroywindow.window, false);
                known_.erase(event.xdestroywindow.window);
            }
            break;
        default:
            break;
        }
    }
}

void WindowWatch::handleMapped(WindowId topLevel)
{
    // Without a window manager the program's window is the top level; with
    // one, it sits inside the frame that has just been mapped, or is mapped
    // into it later.
    if (!frames_.count(topLevel) && isMutterFrame(topLevel)) {
        frames_.insert(topLevel);
        XSelectInput(x_, topLevel, SubstructureNotifyMask);
        XSync(x_, False);
    }
    const std::optional<WindowId> window = findTitled(topLevel, 3);
    if (!window)
        return;
    if (!known_.count(*window))
        XSelectInput(x_, *window, StructureNotifyMask);
    // A window that went before the server took the request would never
    // report going: one killed at once, whose id a later program reuses.
    XSync(x_, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_, *window, &attributes))
        return;
    if (!known_.count(*window))
        known_[*window].title = title(*window);
    // A frame mapped around a window that is not: mutter may frame a window
    // the program has withdrawn; the window's own map, if any, follows.
    if (attributes.map_state != IsUnmapped)
        record(*window, true);
}

void WindowWatch::record(WindowId window, bool mapped)
{
    Known &known = known_[window];
    if (known.mapped == mapped)
        return;
    known.mapped = mapped;
    events_.push_back({Clock::now(), window, known.title, mapped});
}

// icewm names the parts of its frames too: a window it manages, marked so
// as ICCCM asks, goes before any other titled one.
std::optional<WindowId> WindowWatch::findTitled(WindowId window, int depth)
{
    if (const std::optional<WindowId> managed = findTitled(window, depth, true))
        return managed;
    return findTitled(window, depth, false);
}

std::optional<WindowId> WindowWatch::findTitled(WindowId window, int depth, bool managedOnly)
{
    const bool titled = known_.count(window) || (!title(window).empty() && !isMutterFrame(window));
    if (titled && (!managedOnly || isManaged(window)))
        return window;
    if (depth == 0)
        return std::nullopt;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_, window, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<WindowId> found;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findTitled(children[i], depth - 1, managedOnly);
    if (children)
        XFree(children);
    return found;
}

bool WindowWatch::isManaged(WindowId window)
{
    const Atom state = XInternAtom(x_, "WM_STATE", False);
    return !propertyList(x_, window, "WM_STATE", state).empty();
}

// Since mutter 44 a client of its own draws the frames on X11, each a window
// that bears the title of the window inside it.
bool WindowWatch::isMutterFrame(WindowId window)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool read = XGetWindowProperty(x_, window, XInternAtom(x_, "_MUTTER_FRAME_FOR", False), 0, 1, False,
                                         XA_WINDOW, &actual, &format, &count, &after, &data) == Success;
    if (data)
        XFree(data);
    return read && count == 1;
}

std::string WindowWatch::title(WindowId window)
{
    for (const char *name : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom property = XInternAtom(x_, name, False);
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const bool read = XGetWindowProperty(x_, window, property, 0, 256, False, AnyPropertyType, &actual, &format,
                                             &count, &after, &data) == Success;
        std::string text = read && data && format == 8 ? std::string(reinterpret_cast<char *>(data), count) : "";
        if (data)
            XFree(data);
        if (!text.empty())
            return text;
    }
    return {};
}

bool WindowWatch::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        pump();
        if (condition())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        // Window-manager state changes arrive without an event of ours: look again soon.
        pollfd ready{fd(), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 20)));
    }
}

std::optional<WindowWatch::Event> WindowWatch::waitForEvent(const std::string &title, bool mapped, std::size_t from,
                                                            std::chrono::milliseconds timeout,
                                                            const std::vector<WindowId> &except)
{
    std::optional<Event> found;
    waitUntil(
        [&] {
            for (std::size_t i = from; i < events_.size() && !found; ++i) {
                if (events_[i].title == title && events_[i].mapped == mapped
                    && std::find(except.begin(), except.end(), events_[i].window) == except.end())
                    found = events_[i];
            }
            return found.has_value();
        },
        timeout);
    return found;
}

std::vector<WindowId> WindowWatch::mapped(const std::string &title) const
{
    std::vector<WindowId> windows;
    for (const Event &event : events_) {
        const auto it = known_.find(event.window);
        if (event.mapped && event.title == title && it != known_.end() && it->second.mapped
            && std::find(windows.begin(), windows.end(), event.window) == windows.end())
            windows.push_back(event.window);
    }
    return windows;
}

bool WindowWatch::isMapped(WindowId window) const
{
    const auto it = known_.find(window);
    return it != known_.end() && it->second.mapped;
}

bool WindowWatch::isViewableNow(WindowId window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<WindowId> WindowWatch::stacking()
{
    return propertyList(x_, DefaultRootWindow(x_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

WindowId WindowWatch::activeWindow()
{
    const std::vector<unsigned long> active = propertyList(x_, DefaultRootWindow(x_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool WindowWatch::isMaximized(WindowId window)
{
    const std::vector<unsigned long> states = propertyList(x_, window, "_NET_WM_STATE", XA_ATOM);
    const auto has = [&](const char *name) {
        return std::find(states.begin(), states.end(), XInternAtom(x_, name, False)) != states.end();
    };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

Rect WindowWatch::clientGeometry(WindowId window)
{
    Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x_, window, &root, &x, &y, &width, &height, &border, &depth)
        || !XTranslateCoordinates(x_, window, root, 0, 0, &rootX, &rootY, &child))
        return {};
    return {rootX, rootY, int(width), int(height)};
}

Rect WindowWatch::frameGeometry(WindowId window)
{
    const Rect client = clientGeometry(window);
    if (client == Rect{})
        return {};
    // Left, right, top, bottom.
    std::vector<unsigned long> frame = propertyList(x_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    frame.resize(4, 0);
    return {client.x - int(frame[0]), client.y - int(frame[2]), client.width + int(frame[0] + frame[1]),
            client.height + int(frame[2] + frame[3])};
}

Rect WindowWatch::workArea()
{
    // One rectangle for each virtual desktop; the first is the one in view.
    std::vector<unsigned long> area = propertyList(x_, DefaultRootWindow(x_), "_NET_WORKAREA", XA_CARDINAL);
    if (area.size() < 4)
        return {0, 0, DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))};
    return {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

long WindowWatch::processOf(WindowId window)
{
    const std::vector<unsigned long> pid = propertyList(x_, window, "_NET_WM_PID", XA_CARDINAL);
    return pid.size() == 1 ? long(pid.front()) : 0;
}

void WindowWatch::sendToWindowManager(WindowId window, const char *message, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x_);
}

void WindowWatch::closeThroughFrame(WindowId window)
{
    // Timestamp, then source 2: a request on the user's behalf.
    sendToWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void WindowWatch::activate(WindowId window)
{
    // Source 2, a request on the user's behalf, then timestamp.
    sendToWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void WindowWatch::minimize(WindowId window)
{
    XIconifyWindow(x_, window, DefaultScreen(x_));
    XFlush(x_);
}

void WindowWatch::nudge()
{
    const Atom property = XInternAtom(x_, "ARDENVUE_TEST_NUDGE", False);
    const unsigned char value = 1;
    XChangeProperty(x_, DefaultRootWindow(x_), property, XA_INTEGER, 8, PropModeReplace, &value, 1);
    XFlush(x_);
}

} // namespace harness

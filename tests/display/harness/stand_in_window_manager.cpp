// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stand_in_window_manager.h"

#include "x_requests.h"
#include "xcb_reply.h"

#include <QTest>
#include <algorithm>
#include <poll.h>

namespace harness {

namespace {

// ICCCM's WM_STATE values.
constexpr std::uint32_t kWithdrawn = 0, kNormal = 1, kIconic = 3;

} // namespace

// Acts as a window manager of very few habits on one X connection. The constructor claims the root
// window's events and starts a thread that runs serve(), which passes each event to handle();
// there map requests are carried out or held, depending on the role, and configure requests,
// client messages and withdrawals are answered. The other methods are called from outside that
// thread and send their requests over the same connection. What the thread records for them (held
// windows, map requests, withdrawals) is shared under mutex_, and the thread must have ended
// before the connection is closed.
StandInWindowManager::StandInWindowManager(const std::string &display, const Options &options)
    : connection_(xcb_connect(display.c_str(), nullptr)), options_(options)
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    wmState_ = desktop::internAtom(connection_, "WM_STATE");
    netWmState_ = desktop::internAtom(connection_, "_NET_WM_STATE");
    changeState_ = desktop::internAtom(connection_, "WM_CHANGE_STATE");
    frameRequest_ = desktop::internAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
    frameExtents_ = desktop::internAtom(connection_, "_NET_FRAME_EXTENTS");
    if (options_.offersFrameExtents) {
        const std::uint32_t supported[] = {frameRequest_, frameExtents_};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_,
                            desktop::internAtom(connection_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2, supported);
    }
    // Messages to the root window and withdrawals come as its structure's events.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
        | (options_.role == Role::Watches ? XCB_EVENT_MASK_NO_EVENT : XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    // The server grants SUBSTRUCTURE_REDIRECT on a window to one client at a time, so this fails
    // if another window manager is running. Role::Watches leaves that bit out and can run beside
    // one; it then gets no map or configure requests.
    taken_ = done(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
    // Started last: the thread reads root_ and the atoms set above without a lock.
    serving_ = std::thread([this] { serve(); });
}

StandInWindowManager::~StandInWindowManager()
{
    // serve() looks at this between polls of at most 20 ms, so the join is short unless an event
    // is being handled.
    stop_ = true;
    serving_.join();
    if (options_.offersFrameExtents)
        xcb_delete_property(connection_, root_, desktop::internAtom(connection_, "_NET_SUPPORTED"));
    xcb_disconnect(connection_);
}

// Waits up to 10 seconds, with Qt's events processed meanwhile, for the number of held windows to
// be exactly `requests`; more than that does not count.
bool StandInWindowManager::holds(int requests) const
{
    return QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(mutex_);
            return int(held_.size()) == requests;
        },
        10000);
}

// Empties the list under the lock but maps after releasing it. A framed window is mapped before
// its frame, and as a child of an unmapped frame it stays unseen until the frame appears, so both
// show together. frames_ needs no lock here, since the serving thread does not use it.
void StandInWindowManager::mapHeld()
{
    std::vector<std::uint32_t> held;
    {
        const std::lock_guard lock(mutex_);
        held.swap(held_);
    }
    for (const std::uint32_t window : held) {
        xcb_map_window(connection_, window);
        if (const auto frame = frames_.find(window); frame != frames_.end())
            xcb_map_window(connection_, frame->second);
    }
    xcb_flush(connection_);
}

// Marks the window as managed, with WM_STATE Normal and the kNeedsFrame property set to 1, but
// does not map it.
void StandInWindowManager::takeIn(std::uint32_t window)
{
    setWmState(window, kNormal);
    const std::uint32_t asked = 1;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, desktop::internAtom(connection_, kNeedsFrame),
                        XCB_ATOM_CARDINAL, 32, 1, &asked);
    xcb_flush(connection_);
}

void StandInWindowManager::letGo(std::uint32_t window)
{
    setWmState(window, kWithdrawn);
    xcb_flush(connection_);
}

// Puts the window at (0, 0) inside a new frame as large as the screen. The frame is left unmapped;
// for a held window, mapHeld() maps it. Once reparented, the window is no longer a child of the
// root, so its own map and configure requests are not redirected here any more.
std::uint32_t StandInWindowManager::frameAtCorner(std::uint32_t window)
{
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    const std::uint32_t frame = xcb_generate_id(connection_);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    done(connection_, xcb_reparent_window_checked(connection_, window, frame, 0, 0));
    frames_[window] = frame;
    return frame;
}

// The window goes back to the root first, because destroying a frame destroys its children too.
// The window must have come through frameAtCorner(), or at() throws.
void StandInWindowManager::unframe(std::uint32_t window)
{
    done(connection_, xcb_reparent_window_checked(connection_, window, root_, 0, 0));
    xcb_destroy_window(connection_, frames_.at(window));
    frames_.erase(window);
    xcb_flush(connection_);
}

void StandInWindowManager::stateFrame(std::uint32_t window, const FrameExtents &frame)
{
    const std::uint32_t sides[] = {frame.left, frame.right, frame.top, frame.bottom};
    done(connection_, xcb_change_property_checked(connection_, XCB_PROP_MODE_REPLACE, window, frameExtents_,
                                                  XCB_ATOM_CARDINAL, 32, 4, sides));
}

// This unmap yields a real UnmapNotify, not a synthetic one, so handle() does not take it for a
// withdrawal.
void StandInWindowManager::iconify(std::uint32_t window)
{
    xcb_unmap_window(connection_, window);
    setWmState(window, kIconic);
    xcb_flush(connection_);
}

// Without this no PropertyNotify arrives for the window, and its map requests are recorded as made
// before any _NET_WM_STATE was set. It has to be called before the client sets that property.
void StandInWindowManager::follow(std::uint32_t window)
{
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    done(connection_, xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask));
}

std::vector<StandInWindowManager::MapRequest> StandInWindowManager::mapRequests(std::uint32_t window) const
{
    const std::lock_guard lock(mutex_);
    std::vector<MapRequest> found;
    for (const auto &[asking, request] : mapRequests_) {
        if (asking == window)
            found.push_back(request);
    }
    return found;
}

// Stays true when the window is mapped again later.
bool StandInWindowManager::withdrawn(std::uint32_t window) const
{
    const std::lock_guard lock(mutex_);
    return std::find(withdrawn_.begin(), withdrawn_.end(), window) != withdrawn_.end();
}

void StandInWindowManager::serve()
{
    while (!stop_) {
        while (const desktop::Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
            handle(*event);
        xcb_flush(connection_);
        pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // The time limit lets stop_ be noticed, and also events that xcb queued while another call
        // was reading a reply: for those the socket no longer turns readable.
        poll(&readable, 1, 20);
    }
}

void StandInWindowManager::handle(const xcb_generic_event_t &event)
{
    // The top bit of the type marks an event sent by a client with SendEvent; the low seven bits
    // are the type itself.
    const bool synthetic = event.response_type & 0x80;
    switch (event.response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
        const auto &request = reinterpret_cast<const xcb_map_request_event_t &>(event);
        // The states are read a moment later than the request was made;
        // whether they came first, the order of the events tells.
        const std::lock_guard lock(mutex_);
        // stated_ holds what the PropertyNotify events before this request said. If the client
        // maps first and sets its states just after, states() may already find them while stated_
        // is still false.
        mapRequests_.emplace_back(request.window, MapRequest{stated_[request.window], states(request.window)});
        if (options_.role == Role::MapsWhenTold) {
            held_.push_back(request.window);
        } else {
            setWmState(request.window, kNormal);
            xcb_map_window(connection_, request.window);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        const std::lock_guard lock(mutex_);
        // Deleting the property counts as no longer stated.
        if (change.atom == netWmState_)
            stated_[change.window] = change.state == XCB_PROPERTY_NEW_VALUE;
        break;
    }
    case XCB_CONFIGURE_REQUEST:
        // With the redirect in force the server leaves the window as it was, so the change has to
        // be made here or the client's move or resize is lost.
        configureAsAsked(reinterpret_cast<const xcb_configure_request_event_t &>(event));
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
        if (message.type == frameRequest_) {
            ++frameRequests_;
            if (options_.frameAnswer)
                stateFrame(message.window, *options_.frameAnswer);
        }
        if (message.type == changeState_ && message.data.data32[0] == kIconic)
            iconify(message.window);
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // ICCCM: a client withdraws its window with a synthetic UnmapNotify.
        const auto &unmap = reinterpret_cast<const xcb_unmap_notify_event_t &>(event);
        if (synthetic && options_.role == Role::MapsAtOnce) {
            setWmState(unmap.window, kWithdrawn);
            // Checked, so the server has carried out this and the WM_STATE change queued before it
            // by the time withdrawn() can return true.
            done(connection_, xcb_delete_property_checked(connection_, unmap.window, netWmState_));
            const std::lock_guard lock(mutex_);
            stated_[unmap.window] = false;
            withdrawn_.push_back(unmap.window);
        }
        break;
    }
    default:
        break;
    }
}

// The server expects one value for each bit set in the mask, in rising order of the bits, which is
// the order of the table. A mask of 12 (width 4, height 8) sends just {width, height}.
void StandInWindowManager::configureAsAsked(const xcb_configure_request_event_t &request)
{
    std::vector<std::uint32_t> values;
    const std::pair<std::uint16_t, std::uint32_t> fields[] = {
        {XCB_CONFIG_WINDOW_X, std::uint32_t(request.x)},
        {XCB_CONFIG_WINDOW_Y, std::uint32_t(request.y)},
        {XCB_CONFIG_WINDOW_WIDTH, request.width},
        {XCB_CONFIG_WINDOW_HEIGHT, request.height},
        {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
        {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
        {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
    };
    for (const auto &[flag, value] : fields) {
        if (request.value_mask & flag)
            values.push_back(value);
    }
    xcb_configure_window(connection_, request.window, request.value_mask, values.data());
}

// At most 64 atoms are read. The list is empty if the property is not set or the window is gone.
// The length comes in bytes: 8 bytes are two atoms.
std::vector<std::uint32_t> StandInWindowManager::states(std::uint32_t window)
{
    const desktop::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, false, window, netWmState_, XCB_ATOM_ATOM, 0, 64), nullptr));
    std::vector<std::uint32_t> found;
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
        found.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    return found;
}

// Only queues the request; callers flush, or serve() does after handling the events.
void StandInWindowManager::setWmState(std::uint32_t window, std::uint32_t state)
{
    const std::uint32_t values[] = {state, XCB_WINDOW_NONE};  // the state, no icon window
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wmState_, wmState_, 32, 2, values);
}

} // namespace harness

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_extents.h"

#include "xcb_reply.h"

#include <algorithm>
#include <poll.h>

namespace desktop {

namespace {

Reply<xcb_get_property_reply_t> property(xcb_connection_t *connection, std::uint32_t window, std::uint32_t name,
                                         std::uint32_t type, std::uint32_t length)
{
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, name, type, 0, length), nullptr));
}

} // namespace

FrameExtents::FrameExtents(const QByteArray &displayName)
{
    connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    extents_ = internAtom(connection_, "_NET_FRAME_EXTENTS");
    request_ = internAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
    supported_ = internAtom(connection_, "_NET_SUPPORTED");
}

FrameExtents::~FrameExtents()
{
    xcb_disconnect(connection_);
}

std::optional<QMargins> FrameExtents::of(std::uint32_t window, bool shown, std::chrono::milliseconds patience)
{
    if (xcb_connection_has_error(connection_))
        return std::nullopt;
    // A window manager that lists no such request in what it supports would
    // never answer it. What a hidden window states is left from its last
    // showing, as the window manager left it (openbox: no frame at all).
    if (shown || !requestAnswered())
        return stated(window);
    // Event masks are each client's own: this leaves Qt's untouched.
    const std::uint32_t watching = XCB_EVENT_MASK_PROPERTY_CHANGE, ignoring = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &watching);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = request_;
    xcb_send_event(connection_, false, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection_);
    const bool answered = awaitStatement(window, std::chrono::steady_clock::now() + patience);
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &ignoring);
    xcb_flush(connection_);
    return answered ? stated(window) : std::nullopt;
}

bool FrameExtents::requestAnswered()
{
    const auto supported = property(connection_, root_, supported_, XCB_ATOM_ATOM, 4096);
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const std::uint32_t *>(xcb_get_property_value(supported.get()));
    const auto *end = atoms + xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, end, request_) != end;
}

std::optional<QMargins> FrameExtents::stated(std::uint32_t window)
{
    const auto reply = property(connection_, window, extents_, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto *sides = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

// Waits on the connection itself: the window manager answers by setting the
// property, within a few milliseconds of the request.
bool FrameExtents::awaitStatement(std::uint32_t window, std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == window
                && change->atom == extents_)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                 - std::chrono::steady_clock::now());
        pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0 || xcb_connection_has_error(connection_))
            return false;
    }
}

} // namespace desktop

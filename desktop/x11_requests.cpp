// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_requests.h"

#include "xcb_reply.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace desktop {

namespace {

// _NET_ACTIVE_WINDOW's source indication for requests that carry out the
// user's own wish, which window managers do not refuse as focus stealing.
constexpr std::uint32_t kOnTheUsersBehalf = 2;

} // namespace

// Asks for at most 4096 values. If the property has another type, the server sends no data, so the
// list is empty as well.
std::vector<std::uint32_t> propertyValues(xcb_connection_t *connection, NativeWindow window, std::uint32_t property,
                                          std::uint32_t type)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes make 3 values; they are copied out before the reply is
    // freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool isOurs(NativeWindow window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [window](const QWindow *ours) {
        // handle() comes first because winId() would create a native window for a QWindow that has
        // none yet.
        return ours->handle() && static_cast<NativeWindow>(ours->winId()) == window;
    });
}

// The event names the window to activate but is sent to the root, where the window manager listens
// through the substructure masks.
void requestActivation(xcb_connection_t *connection, NativeWindow root, std::uint32_t activeWindowAtom,
                       NativeWindow window)
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = activeWindowAtom;
    request.data.data32[0] = kOnTheUsersBehalf;
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    // xcb buffers requests; unflushed, this one could wait until something else is sent.
    xcb_flush(connection);
}

} // namespace desktop

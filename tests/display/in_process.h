#pragma once
// For tests of the program's own windows made in the test process itself,
// on an X server of the test's own, started before the application and
// ended after it. Where no such server can be had, the application runs
// offscreen and the test skips itself.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "x_requests.h"
#include "x_server.h"
#include "xcb_reply.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace in_process {

// The X server the application runs on, if any.
inline std::unique_ptr<harness::XServer> &server()
{
    static std::unique_ptr<harness::XServer> running;
    return running;
}

// The test's own connection to that server, beside the program's.
inline xcb_connection_t *&connection()
{
    static xcb_connection_t *connected = nullptr;
    return connected;
}

// Runs the Qt Test object of class Test on the X server `start` makes, or
// offscreen if it makes none.
template <class Test>
int run(int argc, char **argv, const std::function<std::unique_ptr<harness::XServer>()> &start)
{
    server() = start();
    if (server()) {
        connection() = xcb_connect(server()->display().c_str(), nullptr);
        qputenv("DISPLAY", QByteArray::fromStdString(server()->display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ui::setUpApplication(app);
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (connection())
        xcb_disconnect(connection());
    server().reset();
    return result;
}

// A bare X server, with no window manager, where Xvfb is installed.
inline std::unique_ptr<harness::XServer> bareServer()
{
    using Manager = harness::XServer::WindowManager;
    return harness::XServer::available(Manager::Absent) ? std::make_unique<harness::XServer>(Manager::Absent) : nullptr;
}

// The program has taken in every event sent to the window before this: a
// ping (the EWMH's _NET_WM_PING), which Qt answers in the order of its
// events, answered, and what the program asked of the server since done.
inline bool caughtUp(xcb_connection_t *connection, std::uint32_t window)
{
    // Qt answers to the root window, for those that listen to its structure.
    const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    harness::done(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    const std::uint32_t protocols = desktop::internAtom(connection, "WM_PROTOCOLS");
    const std::uint32_t ping = desktop::internAtom(connection, "_NET_WM_PING");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = 4711;
    message.data.data32[2] = window;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    bool answered = false;
    const auto answer = [&] {
        while (const desktop::Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
            answered = answered
                || ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && reply->type == protocols
                    && reply->data.data32[0] == ping && reply->data.data32[1] == 4711);
        }
        return answered;
    };
    if (!QTest::qWaitFor(answer, 10000))
        return false;
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    harness::done(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &none));
    return true;
}

} // namespace in_process

#pragma once
// Requests to an X server that the caller waits for: the server has carried
// them out before the caller goes on, so that other clients' requests come
// after them.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "xcb_reply.h"

#include <xcb/xcb.h>

namespace harness {

// Waits for the checked request; whether the server carried it out without an error.
inline bool done(xcb_connection_t *connection, xcb_void_cookie_t request)
{
    return !desktop::Reply<xcb_generic_error_t>(xcb_request_check(connection, request));
}

} // namespace harness

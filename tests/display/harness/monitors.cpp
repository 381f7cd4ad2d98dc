// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitors.h"
#include "xcb_reply.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
// The protocol's own request layouts; this file speaks RandR with no client
// library of its own.
#include <X11/extensions/randr.h>
#include <X11/extensions/randrproto.h>

#include <cstring>
#include <sys/uio.h>

namespace harness {

namespace {

using desktop::Reply;

// A monitor's physical size for a pixel count, at 96 dots per inch.
constexpr std::uint32_t millimetres(int pixels)
{
    // 25.4 mm per inch over 96 dots, scaled by ten to stay in integers and rounded down: 1280
    // pixels give 325120 / 960 = 338 mm.
    return static_cast<std::uint32_t>(pixels * 254 / 960);
}

// xcb numbers each extension it is told of once, on first use, in here.
xcb_extension_t randrExtension{"RANDR", 0};

// A connection that has agreed RandR 1.5 with the server.
class RandR {
public:
    // Each early return leaves usable_ false, which callers must check before sending anything
    // else. The destructor disconnects in those cases too, since xcb_connect() returns an object
    // to release even when it fails.
    explicit RandR(const std::string &display) : connection_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // xcb caches this reply and owns it, so it is not wrapped in Reply and must not be freed.
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection_, &randrExtension);
        if (!extension || !extension->present)
            return;
        xRRQueryVersionReq version{};
        version.majorVersion = 1;
        version.minorVersion = 5;
        const Reply<xRRQueryVersionReply> agreed(
            static_cast<xRRQueryVersionReply *>(request(X_RRQueryVersion, &version, sizeof version, false)));
        // An answer of 1.4 is too old, as the monitor requests came with 1.5; 1.5 and 2.0 both
        // pass.
        usable_ = agreed && (agreed->majorVersion > 1 || agreed->minorVersion >= 5);
    }
    ~RandR() { xcb_disconnect(connection_); }
    RandR(const RandR &) = delete;
    RandR &operator=(const RandR &) = delete;

    bool usable() const { return usable_; }
    std::uint32_t root() const { return root_; }

    std::uint32_t atom(const std::string &name) { return desktop::internAtom(connection_, name.c_str()); }

    // The screen's first output, which its whole-screen monitor shows.
    std::uint32_t firstOutput()
    {
        xRRGetScreenResourcesCurrentReq resources{};
        resources.window = root_;
        const Reply<xRRGetScreenResourcesCurrentReply> reply(static_cast<xRRGetScreenResourcesCurrentReply *>(
            request(X_RRGetScreenResourcesCurrent, &resources, sizeof resources, false)));
        if (!reply || reply->nOutputs == 0)
            return 0;
        // The CRTCs, then the outputs, follow the fixed part of the reply.
        std::uint32_t output = 0;
        // Both lists hold four-byte ids, so with one CRTC the first output lies four bytes past
        // the fixed part. The caller gets 0 when there is no output.
        std::memcpy(&output, reinterpret_cast<const char *>(reply.get() + 1) + 4 * reply->nCrtcs, sizeof output);
        return output;
    }

    // Sends a request whose first four bytes (opcodes and length) xcb fills
    // in; its reply, or for a request without one, null when it succeeded.
    void *request(int opcode, void *body, std::size_t size, bool isVoid)
    {
        iovec parts[3] = {};
        parts[2].iov_base = body;
        parts[2].iov_len = size;
        const xcb_protocol_request_t kind{1, &randrExtension, static_cast<std::uint8_t>(opcode), isVoid};
        const unsigned int sequence = xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &kind);
        xcb_generic_error_t *error = nullptr;
        Reply<void> reply(isVoid ? nullptr : xcb_wait_for_reply(connection_, sequence, &error));
        const Reply<xcb_generic_error_t> failed(isVoid ? xcb_request_check(connection_, xcb_void_cookie_t{sequence})
                                                       : error);
        if (failed) {
            failed_ = true;
            return nullptr;
        }
        return reply.release();
    }
    bool failed() const { return failed_; }

private:
    xcb_connection_t *connection_;
    std::uint32_t root_ = 0;
    bool usable_ = false;
    bool failed_ = false;
};

// The structures are sent as raw bytes, so padding added by the compiler would shift what the
// server reads.
static_assert(sizeof(xRRSetMonitorReq) == sz_xRRSetMonitorReq && sizeof(xRRDeleteMonitorReq) == sz_xRRDeleteMonitorReq);

} // namespace

bool splitIntoMonitors(const std::string &display, const std::vector<MonitorArea> &monitors)
{
    RandR randr(display);
    if (!randr.usable())
        return false;
    bool first = true;
    for (const MonitorArea &monitor : monitors) {
        // The list of outputs follows the fixed part on the wire; this leaves room for the single
        // entry the first monitor may need.
        struct {
            xRRSetMonitorReq fixed;
            std::uint32_t output;
        } setting{};
        setting.fixed.window = randr.root();
        setting.fixed.monitor.name = randr.atom(monitor.name);
        setting.fixed.monitor.primary = first;
        setting.fixed.monitor.x = static_cast<std::int16_t>(monitor.area.x);
        setting.fixed.monitor.y = static_cast<std::int16_t>(monitor.area.y);
        setting.fixed.monitor.width = static_cast<std::uint16_t>(monitor.area.width);
        setting.fixed.monitor.height = static_cast<std::uint16_t>(monitor.area.height);
        setting.fixed.monitor.widthInMillimeters = millimetres(monitor.area.width);
        setting.fixed.monitor.heightInMillimeters = millimetres(monitor.area.height);
        // The length sent must agree with noutput. Later monitors send the fixed part alone with
        // noutput 0; the first adds four bytes when the screen has an output.
        std::size_t size = sizeof setting.fixed;
        if (first) {
            setting.output = randr.firstOutput();
            setting.fixed.monitor.noutput = setting.output ? 1 : 0;
            size += setting.fixed.monitor.noutput * sizeof setting.output;
        }
        // A refusal does not stop the loop: the remaining monitors are still sent, those already
        // made stay, and the function returns false.
        randr.request(X_RRSetMonitor, &setting, size, true);
        first = false;
    }
    return !randr.failed();
}

bool removeMonitor(const std::string &display, const std::string &name)
{
    RandR randr(display);
    if (!randr.usable())
        return false;
    xRRDeleteMonitorReq removal{};
    removal.window = randr.root();
    removal.name = randr.atom(name);
    randr.request(X_RRDeleteMonitor, &removal, sizeof removal, true);
    return !randr.failed();
}

} // namespace harness

// A window the program has hidden stays hidden, even when the window manager
// maps it after the program withdrew it. mutter 43 through XWayland does
// so when the withdrawal comes between its taking the map request and its
// mapping of the window: it lets the window go mapped and takes it in again,
// and the program's window stayed on screen, framed and black, while the
// program believed it hidden. And a window withdrawn before its frame came
// shows again: mutter 48 then leaves on it its request for a frame, and its
// frames client, holding a frame for the window that nobody uses, made no
// other the next time, so mutter never mapped the window again. The window
// manager here is a stand-in on a bare X server that holds the map requests
// until the test lets it map, and takes windows in and lets them go as the
// test tells it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_process.h"
#include "probe_form.h"
#include "x_requests.h"
#include "xcb_reply.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QTest>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace ui;
using testing::kCycleProbe;
using testing::ProbeForm;
using desktop::Reply;
using harness::done;

// Takes the map requests of the X server's windows and maps the windows
// only when told to.
class LateWindowManager {
public:
    explicit LateWindowManager(const std::string &display) : connection_(xcb_connect(display.c_str(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        managing_ = done(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &redirect));
    }
    ~LateWindowManager() { xcb_disconnect(connection_); }
    LateWindowManager(const LateWindowManager &) = delete;
    LateWindowManager &operator=(const LateWindowManager &) = delete;

    bool managing() const { return managing_; }

    // Takes the window in as mutter 48 does before it maps it: states it
    // shown, and asks its frames client for a frame.
    void takeIn(std::uint32_t window)
    {
        setState(window, kNormalState);
        const std::uint32_t asked = 1;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, desktop::internAtom(connection_, kNeedsFrame),
                            XCB_ATOM_CARDINAL, 32, 1, &asked);
        xcb_flush(connection_);
    }
    // Puts the window into a frame of its own, or back on the root window.
    void frame(std::uint32_t window)
    {
        frame_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame_, root_, 0, 0, 800, 600, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        done(connection_, xcb_reparent_window_checked(connection_, window, frame_, 0, 30));
    }
    void unframe(std::uint32_t window)
    {
        done(connection_, xcb_reparent_window_checked(connection_, window, root_, 0, 0));
        xcb_destroy_window(connection_, frame_);
        xcb_flush(connection_);
    }
    // Lets the window go as withdrawn, leaving its frame request on it.
    void letGo(std::uint32_t window)
    {
        setState(window, kWithdrawnState);
        xcb_flush(connection_);
    }

    static constexpr char kNeedsFrame[] = "_MUTTER_NEEDS_FRAME";

    // Takes in map requests, other requests going unanswered, until it
    // holds this many.
    bool holds(int requests)
    {
        return QTest::qWaitFor(
            [&] {
                while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
                    if ((event->response_type & 0x7f) == XCB_MAP_REQUEST)
                        held_.push_back(reinterpret_cast<const xcb_map_request_event_t *>(event.get())->window);
                }
                return int(held_.size()) == requests;
            },
            10000);
    }

    // Maps each window whose map request it holds, as late as it may be.
    void mapHeld()
    {
        for (const std::uint32_t window : held_)
            xcb_map_window(connection_, window);
        held_.clear();
        xcb_flush(connection_);
    }

private:
    static constexpr std::uint32_t kWithdrawnState = 0, kNormalState = 1;

    void setState(std::uint32_t window, std::uint32_t state)
    {
        const std::uint32_t wmState = desktop::internAtom(connection_, "WM_STATE");
        const std::uint32_t values[] = {state, XCB_WINDOW_NONE};  // the state, no icon window
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, values);
    }

    xcb_connection_t *connection_;
    std::uint32_t root_ = 0, frame_ = 0;
    bool managing_ = false;
    std::vector<std::uint32_t> held_;
};

bool isMapped(xcb_connection_t *connection, std::uint32_t window)
{
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

bool asksForFrame(xcb_connection_t *connection, std::uint32_t window)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, window, desktop::internAtom(connection, LateWindowManager::kNeedsFrame),
                         XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

} // namespace

class WithdrawnWindowTest : public QObject {
    Q_OBJECT

    xcb_connection_t *connection_ = nullptr;
    testing::VirtualClock clock_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!in_process::server())
            QSKIP("needs Xvfb (scripts/setup.sh test)");
        connection_ = xcb_connect(in_process::server()->display().c_str(), nullptr);
        QVERIFY(!xcb_connection_has_error(connection_));
    }
    void cleanupTestCase()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    void mappedLateStaysAsTheProgramLeftIt_data()
    {
        QTest::addColumn<bool>("shownAgain");
        QTest::newRow("hidden before the window manager maps it") << false;
        QTest::newRow("hidden and shown again before the window manager maps it") << true;
    }
    void mappedLateStaysAsTheProgramLeftIt()
    {
        QFETCH(bool, shownAgain);
        LateWindowManager manager(in_process::server()->display());
        QVERIFY2(manager.managing(), "the stand-in window manager takes the display");
        Windows windows(clock_);
        ProbeForm form(windows, kCycleProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        form.showWindow();
        QVERIFY2(manager.holds(1), "the window asks to be mapped");
        form.hideWindow();
        if (shownAgain) {
            form.showWindow();
            QVERIFY2(manager.holds(2), "the window asks to be mapped again");
        }
        manager.mapHeld();
        QTRY_VERIFY2(isMapped(connection_, window) || !shownAgain, "the window manager maps the window shown again");
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        QVERIFY2(isMapped(connection_, window) == shownAgain,
                 shownAgain ? "the window shown again stays mapped" : "the hidden window is withdrawn again");
        form.hideWindow();
    }

    // The request is taken back only where the window manager has let the
    // window go for good: out of any frame, since the frames client destroys
    // the frame it made, and whatever is still in it, once the request goes,
    // and not shown again meanwhile, since the window manager, taking the
    // window in anew, asks again.
    void frameRequestLeftOnAWindowLetGoIsTakenBack_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("shownAgain");
        QTest::addColumn<bool>("takenBack");
        QTest::newRow("let go before its frame came") << false << false << true;
        QTest::newRow("let go while still in its frame") << true << false << false;
        QTest::newRow("let go once shown again") << false << true << false;
    }
    void frameRequestLeftOnAWindowLetGoIsTakenBack()
    {
        QFETCH(bool, framed);
        QFETCH(bool, shownAgain);
        QFETCH(bool, takenBack);
        LateWindowManager manager(in_process::server()->display());
        QVERIFY2(manager.managing(), "the stand-in window manager takes the display");
        Windows windows(clock_);
        ProbeForm form(windows, kCycleProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());

        form.showWindow();
        QVERIFY2(manager.holds(1), "the window asks to be mapped");
        manager.takeIn(window);
        if (framed)
            manager.frame(window);
        form.hideWindow();
        if (shownAgain)
            form.showWindow();
        manager.letGo(window);
        if (takenBack) {
            QTRY_VERIFY2(!asksForFrame(connection_, window), "the frame request left on the window is taken back");
        } else {
            QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
            QVERIFY2(asksForFrame(connection_, window), "the frame request stays on the window");
        }
        if (framed)
            manager.unframe(window);
        form.hideWindow();
    }
};

int main(int argc, char **argv)
{
    return in_process::run<WithdrawnWindowTest>(argc, argv, in_process::bareServer);
}

#include "withdrawn_window_test.moc"

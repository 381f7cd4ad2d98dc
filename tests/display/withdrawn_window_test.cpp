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
#include "stand_in_window_manager.h"
#include "virtual_clock.h"
#include "windows.h"
#include "xcb_reply.h"

#include <QTest>
#include <xcb/xcb.h>

namespace {

using namespace ui;
using desktop::Reply;
using harness::StandInWindowManager;
using testing::kCycleProbe;
using testing::ProbeForm;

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
        xcb_get_property(connection, false, window, desktop::internAtom(connection, StandInWindowManager::kNeedsFrame),
                         XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

} // namespace

class WithdrawnWindowTest : public QObject {
    Q_OBJECT

    xcb_connection_t *const connection_ = in_process::connection();
    testing::VirtualClock clock_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!in_process::server())
            QSKIP("needs Xvfb (scripts/setup.sh test)");
        QVERIFY(!xcb_connection_has_error(connection_));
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
        StandInWindowManager manager(in_process::server()->display(),
                                     {.role = StandInWindowManager::Role::MapsWhenTold});
        QVERIFY2(manager.tookTheDisplay(), "the stand-in window manager takes the display");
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
        StandInWindowManager manager(in_process::server()->display(),
                                     {.role = StandInWindowManager::Role::MapsWhenTold});
        QVERIFY2(manager.tookTheDisplay(), "the stand-in window manager takes the display");
        Windows windows(clock_);
        ProbeForm form(windows, kCycleProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());

        form.showWindow();
        QVERIFY2(manager.holds(1), "the window asks to be mapped");
        manager.takeIn(window);
        if (framed)
            manager.frameAtCorner(window);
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

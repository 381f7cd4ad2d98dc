// A window the program has hidden stays hidden, even when the window manager
// maps it after the program withdrew it. mutter 43 through XWayland does
// so when the withdrawal comes between its taking the map request and its
// mapping of the window: it lets the window go mapped and takes it in again,
// and the program's window stayed on screen, framed and black, while the
// program believed it hidden. The window manager here is a stand-in on a
// bare X server that holds the map requests until the test lets it map.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "in_process.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace ui;

constexpr FormDesign kNoticeDesign{.name = "NoticeProbe", .caption = u"Notice", .clientWidth = 4800,
                                   .clientHeight = 2400, .placement = Placement::CentreOfScreen,
                                   .activation = Activation::ShowWithoutActivating};

class ProbeForm final : public Form {
public:
    explicit ProbeForm(Windows &windows) : Form(windows, kNoticeDesign, {}) {}
};

// Takes the map requests of the X server's windows and maps the windows
// only when told to.
class LateWindowManager {
public:
    explicit LateWindowManager(const std::string &display) : connection_(xcb_connect(display.c_str(), nullptr))
    {
        const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t *refused = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &redirect));
        managing_ = !refused;
        std::free(refused);
    }
    ~LateWindowManager() { xcb_disconnect(connection_); }
    LateWindowManager(const LateWindowManager &) = delete;
    LateWindowManager &operator=(const LateWindowManager &) = delete;

    bool managing() const { return managing_; }

    // Takes in the map requests that arrived; other requests go unanswered.
    void serve()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_MAP_REQUEST)
                held_.push_back(reinterpret_cast<const xcb_map_request_event_t *>(event)->window);
            std::free(event);
        }
    }
    int held() const { return int(held_.size()); }

    // Maps each window whose map request it holds, as late as it may be.
    void mapHeld()
    {
        for (const std::uint32_t window : held_)
            xcb_map_window(connection_, window);
        held_.clear();
        xcb_flush(connection_);
    }

private:
    xcb_connection_t *connection_;
    bool managing_ = false;
    std::vector<std::uint32_t> held_;
};

bool isMapped(xcb_connection_t *connection, std::uint32_t window)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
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
        ProbeForm form(windows);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        const auto heldFor = [&](int requests) {
            return QTest::qWaitFor(
                [&] {
                    manager.serve();
                    return manager.held() == requests;
                },
                10000);
        };

        form.showWindow();
        QVERIFY2(heldFor(1), "the window asks to be mapped");
        form.hideWindow();
        if (shownAgain) {
            form.showWindow();
            QVERIFY2(heldFor(2), "the window asks to be mapped again");
        }
        manager.mapHeld();
        QTRY_VERIFY2(isMapped(connection_, window) || !shownAgain, "the window manager maps the window shown again");
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        QVERIFY2(isMapped(connection_, window) == shownAgain,
                 shownAgain ? "the window shown again stays mapped" : "the hidden window is withdrawn again");
        form.hideWindow();
    }
};

int main(int argc, char **argv)
{
    return in_process::run<WithdrawnWindowTest>(argc, argv, in_process::bareServer);
}

#include "withdrawn_window_test.moc"

// A cycle window that the user minimized, and that the program hid while it
// was minimized, comes back stated to stay on top. A window manager reads a
// window's states only when it is asked to map it, and has removed them from
// the window it let go; Qt's X11 side asks for the map as soon as the window
// stops being minimized, before it shows it. Under GNOME's mutter on a busy
// machine the main window came back as an ordinary window, under the user's.
// A stand-in window manager here records, for each map request, whether the
// window had stated its states since it was last let go, and which.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_process.h"
#include "probe_form.h"
#include "x_requests.h"
#include "xcb_reply.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace ui;
using testing::ProbeForm;
using desktop::Reply;
using harness::done;

// ICCCM's WM_STATE values.
constexpr std::uint32_t kWithdrawn = 0, kNormal = 1, kIconic = 3;

// Takes the windows of the X server as ICCCM and the EWMH ask, no more: maps
// what asks to be mapped, iconifies on the user's behalf, and lets a window go
// when its client withdraws it, removing its states.
class StandInWindowManager {
public:
    explicit StandInWindowManager(const std::string &display)
        : connection_(xcb_connect(display.c_str(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        managing_ = done(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &redirect));
        wmState_ = atom("WM_STATE");
        netWmState_ = atom("_NET_WM_STATE");
        changeState_ = atom("WM_CHANGE_STATE");
    }
    ~StandInWindowManager() { xcb_disconnect(connection_); }
    StandInWindowManager(const StandInWindowManager &) = delete;
    StandInWindowManager &operator=(const StandInWindowManager &) = delete;

    bool managing() const { return managing_; }
    std::uint32_t atom(const char *name) { return desktop::internAtom(connection_, name); }

    // Answers every request that has come in.
    void serve()
    {
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
            handle(*event);
        xcb_flush(connection_);
    }

    // The user minimizes the window, as a click on the title bar's button would.
    void iconify(std::uint32_t window)
    {
        xcb_unmap_window(connection_, window);
        setWmState(window, kIconic);
        xcb_flush(connection_);
    }

    // From now on, learns each change of the window's states as it happens.
    void follow(std::uint32_t window)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        done(connection_, xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask));
    }

    struct MapRequest {
        bool statedFirst;  // the window stated its states before it asked
        std::vector<std::uint32_t> states;
    };
    std::vector<MapRequest> mapRequests(std::uint32_t window) const
    {
        std::vector<MapRequest> found;
        for (const auto &[asking, request] : mapRequests_) {
            if (asking == window)
                found.push_back(request);
        }
        return found;
    }
    bool withdrawn(std::uint32_t window) const
    {
        return std::find(withdrawn_.begin(), withdrawn_.end(), window) != withdrawn_.end();
    }

private:
    void handle(const xcb_generic_event_t &event)
    {
        const bool synthetic = event.response_type & 0x80;
        switch (event.response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto &request = reinterpret_cast<const xcb_map_request_event_t &>(event);
            // The states are read a moment later than the request was made;
            // whether they came first, the order of the events tells.
            mapRequests_.emplace_back(request.window, MapRequest{stated_[request.window], states(request.window)});
            setWmState(request.window, kNormal);
            xcb_map_window(connection_, request.window);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
            if (change.atom == netWmState_)
                stated_[change.window] = change.state == XCB_PROPERTY_NEW_VALUE;
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            configureAsAsked(reinterpret_cast<const xcb_configure_request_event_t &>(event));
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
            if (message.type == changeState_ && message.data.data32[0] == kIconic)
                iconify(message.window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            // ICCCM: a client withdraws its window with a synthetic UnmapNotify.
            const auto &unmap = reinterpret_cast<const xcb_unmap_notify_event_t &>(event);
            if (synthetic) {
                setWmState(unmap.window, kWithdrawn);
                done(connection_, xcb_delete_property_checked(connection_, unmap.window, netWmState_));
                stated_[unmap.window] = false;
                withdrawn_.push_back(unmap.window);
            }
            break;
        }
        default:
            break;
        }
    }

    std::vector<std::uint32_t> states(std::uint32_t window)
    {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, false, window, netWmState_, XCB_ATOM_ATOM, 0, 64), nullptr));
        std::vector<std::uint32_t> found;
        if (reply && reply->format == 32) {
            const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            found.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        return found;
    }

    void setWmState(std::uint32_t window, std::uint32_t state)
    {
        const std::uint32_t value[2] = {state, XCB_NONE};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wmState_, wmState_, 32, 2, value);
    }

    void configureAsAsked(const xcb_configure_request_event_t &request)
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

    xcb_connection_t *connection_;
    std::uint32_t root_ = 0, wmState_ = 0, netWmState_ = 0, changeState_ = 0;
    bool managing_ = false;
    std::map<std::uint32_t, bool> stated_;
    std::vector<std::pair<std::uint32_t, MapRequest>> mapRequests_;
    std::vector<std::uint32_t> withdrawn_;
};

} // namespace

Q_DECLARE_METATYPE(const FormDesign *)

class UnminimizedOnTopTest : public QObject {
    Q_OBJECT

    testing::VirtualClock clock_;
    std::unique_ptr<StandInWindowManager> manager_;

    bool served(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                manager_->serve();
                return done();
            },
            10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!in_process::server())
            QSKIP("needs Xvfb (scripts/setup.sh test)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        manager_ = std::make_unique<StandInWindowManager>(in_process::server()->display());
        QVERIFY2(manager_->managing(), "the stand-in window manager takes the display");
    }
    void cleanupTestCase() { manager_.reset(); }

    void comesBackStatedAbove_data()
    {
        QTest::addColumn<const FormDesign *>("design");
        QTest::newRow("a cycle window") << &testing::kCycleProbe;
        QTest::newRow("a maximized cycle window") << &testing::kBreakProbe;
    }
    void comesBackStatedAbove()
    {
        QFETCH(const FormDesign *, design);
        Windows windows(clock_);
        ProbeForm form(windows, *design);
        const std::uint32_t above = manager_->atom("_NET_WM_STATE_ABOVE");
        const std::uint32_t window = std::uint32_t(form.winId());
        manager_->follow(window);
        const auto mapRequests = [&] { return manager_->mapRequests(window); };
        const auto statedAbove = [&](const StandInWindowManager::MapRequest &request) {
            const auto &states = request.states;
            return request.statedFirst && std::find(states.begin(), states.end(), above) != states.end();
        };

        form.showWindow();
        QVERIFY2(served([&] { return mapRequests().size() == 1 && form.isVisible(); }), "the window asks to be mapped");
        QVERIFY2(statedAbove(mapRequests().front()), "at its first showing, the window is stated above");
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        manager_->iconify(window);
        QVERIFY2(served([&] { return form.isMinimized(); }), "the program learns that the user minimized it");
        form.hideWindow();
        QVERIFY2(served([&] { return manager_->withdrawn(window); }),
                 "the window manager lets the hidden window go");

        form.showWindow();
        QVERIFY2(served([&] { return mapRequests().size() >= 2; }), "the window asks to be mapped again");
        QVERIFY2(statedAbove(mapRequests()[1]), "when it first asks to be mapped again, the window is stated above");
        QVERIFY2(served([&] { return !form.isMinimized() && form.isVisible(); }), "the window shows, not minimized");
    }
};

int main(int argc, char **argv)
{
    return in_process::run<UnminimizedOnTopTest>(argc, argv, in_process::bareServer);
}

#include "unminimized_on_top_test.moc"


// A centred window is centred whole, frame included, whatever the window
// manager answers when asked for the frame before the window shows: the
// frame itself (openbox, icewm, mutter 43), no frame and the real one once
// it has framed the window (mutter 48, whose frames another client draws),
// or nothing until then (one slow to answer), and wherever the window
// manager puts the window while it takes it in (mutter 48: at the screen's
// corner, in a frame not yet placed). A window the user has moved meanwhile
// stays where the user put it. The window manager here is a stand-in on a
// bare X server that answers, or not, from a thread of its own while the
// program waits; the frame it states later, the test writes.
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
#include <QScreen>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <thread>
#include <xcb/xcb.h>

namespace {

using namespace ui;
using testing::kOpenedProbe;
using testing::ProbeForm;
using desktop::internAtom;
using desktop::Reply;
using harness::done;

// Left, right, top, bottom, as _NET_FRAME_EXTENTS lists them.
struct Extents {
    std::uint32_t left, right, top, bottom;
};
constexpr Extents kFrame{4, 4, 30, 4};
constexpr Extents kNoFrame{0, 0, 0, 0};

void stateFrame(xcb_connection_t *connection, std::uint32_t window, const Extents &frame)
{
    const std::uint32_t sides[] = {frame.left, frame.right, frame.top, frame.bottom};
    done(connection, xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window,
                                                 internAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                                                 sides));
}

// Says on the root window that it answers requests for the frame, and
// answers each, from a thread of its own, with `answer`, or not at all.
// Managing, it also takes the window's requests: it places the window as it
// asks, and holds its request to be mapped; the test frames and maps it.
class StandInWindowManager {
public:
    enum class Role { AnswersOnly, Manages };

    StandInWindowManager(const std::string &display, std::optional<Extents> answer, Role role = Role::AnswersOnly)
        : connection_(xcb_connect(display.c_str(), nullptr)), answer_(answer)
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        request_ = internAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
        const std::uint32_t supported[] = {request_, internAtom(connection_, "_NET_FRAME_EXTENTS")};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, internAtom(connection_, "_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, 2, supported);
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
            | (role == Role::Manages ? XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT : XCB_EVENT_MASK_NO_EVENT);
        taken_ = done(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
        serving_ = std::thread([this] { serve(); });
    }
    ~StandInWindowManager()
    {
        stop_ = true;
        serving_.join();
        xcb_delete_property(connection_, root_, internAtom(connection_, "_NET_SUPPORTED"));
        xcb_disconnect(connection_);
    }
    StandInWindowManager(const StandInWindowManager &) = delete;
    StandInWindowManager &operator=(const StandInWindowManager &) = delete;

    int requests() const { return requests_; }
    bool tookTheDisplay() const { return taken_; }
    bool holdsMapRequest() const { return mapAsked_; }

    void frame(std::uint32_t window, const Extents &frame) { stateFrame(connection_, window, frame); }
    // Takes the window into a frame as mutter 48 does: raised where it
    // stands, then put into a frame not yet placed, at the screen's corner,
    // both before the window can ask where it stands after the first.
    std::uint32_t frameAtCorner(std::uint32_t window)
    {
        const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
        const std::uint32_t frame = xcb_generate_id(connection_);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        done(connection_, xcb_reparent_window_checked(connection_, window, frame, 0, 0));
        return frame;
    }
    void map(std::uint32_t window) { done(connection_, xcb_map_window_checked(connection_, window)); }

private:
    void serve()
    {
        while (!stop_) {
            while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == request_) {
                    ++requests_;
                    if (answer_)
                        stateFrame(connection_, message->window, *answer_);
                }
                if ((event->response_type & 0x7f) == XCB_CONFIGURE_REQUEST)
                    placeAsAsked(*reinterpret_cast<const xcb_configure_request_event_t *>(event.get()));
                if ((event->response_type & 0x7f) == XCB_MAP_REQUEST)
                    mapAsked_ = true;
            }
            xcb_flush(connection_);
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&readable, 1, 20);
        }
    }

    void placeAsAsked(const xcb_configure_request_event_t &request)
    {
        const std::uint16_t placing =
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        const std::uint32_t values[] = {std::uint32_t(request.x), std::uint32_t(request.y), request.width,
                                        request.height};
        xcb_configure_window(connection_, request.window, placing, values);
    }

    xcb_connection_t *connection_;
    std::optional<Extents> answer_;
    std::uint32_t root_ = 0, request_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<bool> mapAsked_{false};
    bool taken_ = false;
    std::thread serving_;
};

// Where the window stands on the X server's screen, without its frame.
QRect onServer(xcb_connection_t *connection, std::uint32_t window)
{
    const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    return geometry && origin ? QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height) : QRect();
}

// Centred within a pixel either way, frame included: compared doubled, so
// that half pixels count.
bool centredWhole(const QRect &client, const Extents &frame, const QRect &area)
{
    const int left = client.x() - int(frame.left), top = client.y() - int(frame.top);
    const int width = client.width() + int(frame.left + frame.right);
    const int height = client.height() + int(frame.top + frame.bottom);
    return std::abs(2 * left + width - (2 * area.x() + area.width())) <= 2
        && std::abs(2 * top + height - (2 * area.y() + area.height())) <= 2;
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

} // namespace

Q_DECLARE_METATYPE(std::optional<Extents>)

class FrameToldLateTest : public QObject {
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

    // The frame comes while the window manager has the window at the
    // screen's corner, before it maps it and puts it where it was asked.
    // First of all: once another window has shown in this process, Qt tells
    // a window not yet mapped of no move, and the program would not hear of
    // the corner as it does under mutter.
    void centredWholeWhereverTakenIn()
    {
        StandInWindowManager manager(in_process::server()->display(), kNoFrame, StandInWindowManager::Role::Manages);
        QVERIFY2(manager.tookTheDisplay(), "the stand-in window manager takes the display");
        Windows windows(clock_);
        ProbeForm form(windows, kOpenedProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        form.showWindow();
        QTRY_VERIFY2(manager.holdsMapRequest(), "the window asks to be mapped");
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        const std::uint32_t frame = manager.frameAtCorner(window);
        // mutter states the frame some milliseconds later, when Qt has told
        // the window of the corner.
        QTest::qWaitFor([&] { return form.geometry().topLeft() == QPoint(0, 0); }, 2000);
        manager.frame(window, kFrame);
        QTRY_VERIFY2(centredWhole(onServer(connection_, window), kFrame, area),
                     qPrintable("the frame stated, the window is centred with it; it stands at "
                                + describe(onServer(connection_, window))));
        manager.map(window);
        manager.map(frame);
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        QVERIFY2(centredWhole(onServer(connection_, window), kFrame, area), "shown, it stays centred");
        form.hideWindow();
    }

    void centredWholeWhateverTheAnswer_data()
    {
        QTest::addColumn<std::optional<Extents>>("answer");
        QTest::addColumn<bool>("statedOnceShown");
        QTest::addColumn<bool>("movedMeanwhile");
        QTest::newRow("the frame, at once") << std::optional(kFrame) << false << false;
        QTest::newRow("no frame at once, the frame once shown") << std::optional(kNoFrame) << true << false;
        QTest::newRow("no answer, the frame once shown") << std::optional<Extents>() << true << false;
        QTest::newRow("no answer, the window moved before the frame is stated")
            << std::optional<Extents>() << true << true;
    }
    void centredWholeWhateverTheAnswer()
    {
        QFETCH(std::optional<Extents>, answer);
        QFETCH(bool, statedOnceShown);
        QFETCH(bool, movedMeanwhile);
        StandInWindowManager manager(in_process::server()->display(), answer);
        Windows windows(clock_);
        ProbeForm form(windows, kOpenedProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        form.showWindow();
        QCOMPARE(manager.requests(), 1);
        QTRY_VERIFY(onServer(connection_, window).isValid());
        const QRect shown = onServer(connection_, window);
        const Extents knownThen = answer.value_or(kNoFrame);
        QVERIFY2(centredWhole(shown, knownThen, area),
                 qPrintable("at first the window is centred with the frame it was told, at " + describe(shown)));

        QRect expected = shown;
        if (movedMeanwhile) {
            const std::int32_t userPlace[] = {50, 60};
            done(connection_, xcb_configure_window_checked(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                                           reinterpret_cast<const std::uint32_t *>(userPlace)));
            expected.moveTopLeft({50, 60});
            QTRY_COMPARE(form.geometry().topLeft(), expected.topLeft());
        }
        if (statedOnceShown)
            stateFrame(connection_, window, kFrame);
        if (statedOnceShown && !movedMeanwhile) {
            QTRY_VERIFY2(centredWhole(onServer(connection_, window), kFrame, area),
                         qPrintable("the frame stated, the window is centred with it; it stands at "
                                    + describe(onServer(connection_, window))));
        } else {
            QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
            QCOMPARE(onServer(connection_, window), expected);
        }
        form.hideWindow();
    }

};

int main(int argc, char **argv)
{
    return in_process::run<FrameToldLateTest>(argc, argv, in_process::bareServer);
}

#include "frame_told_late_test.moc"

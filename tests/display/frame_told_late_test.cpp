// A centred window is centred whole, frame included, whatever the window
// manager answers when asked for the frame before the window shows: the
// frame itself (openbox, icewm, mutter 43), no frame and the real one once
// it has framed the window (mutter 48, whose frames another client draws),
// or nothing until then (one slow to answer), and wherever the window
// manager puts the window while it takes it in (mutter 48: at the screen's
// corner, in a frame not yet placed). A window the user has moved meanwhile
// stays where the user put it. The window manager here is a stand-in on a
// bare X server that answers, or not, from a thread of its own while the
// program waits; the frame it states later, it states when the test says.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_process.h"
#include "probe_form.h"
#include "stand_in_window_manager.h"
#include "virtual_clock.h"
#include "windows.h"
#include "x_requests.h"
#include "xcb_reply.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace {

using namespace ui;
using desktop::Reply;
using harness::FrameExtents;
using harness::StandInWindowManager;
using testing::kOpenedProbe;
using testing::ProbeForm;

constexpr FrameExtents kFrame{4, 4, 30, 4};
constexpr FrameExtents kNoFrame{0, 0, 0, 0};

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
bool centredWhole(const QRect &client, const FrameExtents &frame, const QRect &area)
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

Q_DECLARE_METATYPE(std::optional<FrameExtents>)

class FrameToldLateTest : public QObject {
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

    // The frame comes while the window manager has the window at the
    // screen's corner, before it maps it and puts it where it was asked.
    // First of all: once another window has shown in this process, Qt tells
    // a window not yet mapped of no move, and the program would not hear of
    // the corner as it does under mutter.
    void centredWholeWhereverTakenIn()
    {
        StandInWindowManager manager(in_process::server()->display(),
                                     {.role = StandInWindowManager::Role::MapsWhenTold, .offersFrameExtents = true,
                                      .frameAnswer = kNoFrame});
        QVERIFY2(manager.tookTheDisplay(), "the stand-in window manager takes the display");
        Windows windows(clock_);
        ProbeForm form(windows, kOpenedProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        form.showWindow();
        QVERIFY2(manager.holds(1), "the window asks to be mapped");
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        manager.frameAtCorner(window);
        // mutter states the frame some milliseconds later, when Qt has told
        // the window of the corner, if it has by then.
        (void)QTest::qWaitFor([&] { return form.geometry().topLeft() == QPoint(0, 0); }, 2000);
        manager.stateFrame(window, kFrame);
        QTRY_VERIFY2(centredWhole(onServer(connection_, window), kFrame, area),
                     qPrintable("the frame stated, the window is centred with it; it stands at "
                                + describe(onServer(connection_, window))));
        manager.mapHeld();
        QVERIFY2(in_process::caughtUp(connection_, window), "the program answers a ping");
        QVERIFY2(centredWhole(onServer(connection_, window), kFrame, area), "shown, it stays centred");
        form.hideWindow();
    }

    void centredWholeWhateverTheAnswer_data()
    {
        QTest::addColumn<std::optional<FrameExtents>>("answer");
        QTest::addColumn<bool>("statedOnceShown");
        QTest::addColumn<bool>("movedMeanwhile");
        QTest::newRow("the frame, at once") << std::optional(kFrame) << false << false;
        QTest::newRow("no frame at once, the frame once shown") << std::optional(kNoFrame) << true << false;
        QTest::newRow("no answer, the frame once shown") << std::optional<FrameExtents>() << true << false;
        QTest::newRow("no answer, the window moved before the frame is stated")
            << std::optional<FrameExtents>() << true << true;
    }
    void centredWholeWhateverTheAnswer()
    {
        QFETCH(std::optional<FrameExtents>, answer);
        QFETCH(bool, statedOnceShown);
        QFETCH(bool, movedMeanwhile);
        StandInWindowManager manager(in_process::server()->display(),
                                     {.role = StandInWindowManager::Role::Watches, .offersFrameExtents = true,
                                      .frameAnswer = answer});
        Windows windows(clock_);
        ProbeForm form(windows, kOpenedProbe);
        const std::uint32_t window = static_cast<std::uint32_t>(form.winId());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        form.showWindow();
        QCOMPARE(manager.frameRequests(), 1);
        QTRY_VERIFY(onServer(connection_, window).isValid());
        const QRect shown = onServer(connection_, window);
        const FrameExtents knownThen = answer.value_or(kNoFrame);
        QVERIFY2(centredWhole(shown, knownThen, area),
                 qPrintable("at first the window is centred with the frame it was told, at " + describe(shown)));

        QRect expected = shown;
        if (movedMeanwhile) {
            const std::int32_t userPlace[] = {50, 60};
            harness::done(connection_,
                          xcb_configure_window_checked(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                                       reinterpret_cast<const std::uint32_t *>(userPlace)));
            expected.moveTopLeft({50, 60});
            QTRY_COMPARE(form.geometry().topLeft(), expected.topLeft());
        }
        if (statedOnceShown)
            manager.stateFrame(window, kFrame);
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

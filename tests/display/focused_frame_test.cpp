// The monitor where the user works is the one that holds most of the focused
// window as the user sees it, its frame and title bar included. Two monitors
// stacked, under openbox; the user's window straddles them with the window
// itself split evenly, so that only its title bar tips the balance, while the
// pointer rests on the other monitor. The program's own desktop is asked, in
// this process, as its cycle windows ask it.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"
#include "in_process.h"
#include "monitors.h"
#include "pointer.h"
#include "user_window.h"
#include "window_watch.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;
using harness::Rect;
using harness::UserWindow;
using Manager = harness::XServer::WindowManager;

namespace {

constexpr Rect kTop{0, 0, 1920, 1080}, kBottom{0, 1080, 1920, 1080};
constexpr int kUserWidth = 640, kUserHeight = 480;

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

} // namespace

class FocusedFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!in_process::server())
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup.sh test)");
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void theTitleBarCountsTowardsTheMonitor()
    {
        const std::string &display = in_process::server()->display();
        harness::WindowWatch watch(display);
        // How far the window manager's frame reaches above a window, learnt
        // from another of the same kind, which stays: a window gone, whose
        // id the next may take, may not yet be gone for the window manager.
        const UserWindow other(display, UserWindow::Kind::Ordinary, Rect{100, 100, kUserWidth, kUserHeight});
        QVERIFY(watch.waitUntil([&] { return watch.frameGeometry(other.id()).height > kUserHeight; }, 10s));
        const int above = watch.clientGeometry(other.id()).y - watch.frameGeometry(other.id()).y;
        // The window itself half on each monitor, placed by its frame's corner.
        UserWindow user(display, UserWindow::Kind::Ordinary,
                        Rect{400, kBottom.y - kUserHeight / 2 - above, kUserWidth, kUserHeight});
        QVERIFY2(watch.waitUntil(
                     [&] { return watch.activeWindow() == user.id() && watch.frameGeometry(user.id()).x == 400; }, 10s),
                 "the user's window stands where it was put, with the focus");
        const Rect client = watch.clientGeometry(user.id()), frame = watch.frameGeometry(user.id());
        QVERIFY2(client.y + client.height / 2 == kBottom.y && frame.y + frame.height / 2 < kBottom.y,
                 qPrintable(QStringLiteral("the window itself is split evenly, its frame not: the window stands at "
                                           "%1, its frame at %2")
                                .arg(describe({client.x, client.y, client.width, client.height}),
                                     describe({frame.x, frame.y, frame.width, frame.height}))));
        QVERIFY(harness::movePointer(display, kBottom.centreX(), kBottom.centreY()));

        const QScreen *chosen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chosen = desktop::current().screenWhereTheUserWorks()) != nullptr, 5000);
        QVERIFY2(chosen->geometry() == QRect(kTop.x, kTop.y, kTop.width, kTop.height),
                 qPrintable("the top monitor holds more of the window as the user sees it; the choice was "
                            + describe(chosen->geometry())));
    }
};

int main(int argc, char **argv)
{
    return in_process::run<FocusedFrameTest>(argc, argv, []() -> std::unique_ptr<harness::XServer> {
        if (!harness::XServer::available(Manager::Openbox) || !harness::onPath("xdotool"))
            return nullptr;
        return std::make_unique<harness::XServer>(Manager::Openbox, "1920x2160x24",
                                                  std::vector<harness::MonitorArea>{{"TOP", kTop}, {"BOTTOM", kBottom}});
    });
}

#include "focused_frame_test.moc"

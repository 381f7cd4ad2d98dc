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
#include "stand_in_window_manager.h"
#include "virtual_clock.h"
#include "windows.h"
#include "xcb_reply.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace ui;
using harness::StandInWindowManager;
using testing::ProbeForm;

Q_DECLARE_METATYPE(const FormDesign *)

class UnminimizedOnTopTest : public QObject {
    Q_OBJECT

    testing::VirtualClock clock_;
    std::unique_ptr<StandInWindowManager> manager_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!in_process::server())
            QSKIP("needs Xvfb (scripts/setup.sh test)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        manager_ = std::make_unique<StandInWindowManager>(
            in_process::server()->display(),
            StandInWindowManager::Options{.role = StandInWindowManager::Role::MapsAtOnce});
        QVERIFY2(manager_->tookTheDisplay(), "the stand-in window manager takes the display");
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
        const std::uint32_t above = desktop::internAtom(in_process::connection(), "_NET_WM_STATE_ABOVE");
        const std::uint32_t window = std::uint32_t(form.winId());
        manager_->follow(window);
        const auto mapRequests = [&] { return manager_->mapRequests(window); };
        const auto statedAbove = [&](const StandInWindowManager::MapRequest &request) {
            const auto &states = request.states;
            return request.statedFirst && std::find(states.begin(), states.end(), above) != states.end();
        };

        form.showWindow();
        QTRY_VERIFY2_WITH_TIMEOUT(mapRequests().size() == 1 && form.isVisible(), "the window asks to be mapped", 10000);
        QVERIFY2(statedAbove(mapRequests().front()), "at its first showing, the window is stated above");
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        manager_->iconify(window);
        QTRY_VERIFY2_WITH_TIMEOUT(form.isMinimized(), "the program learns that the user minimized it", 10000);
        form.hideWindow();
        QTRY_VERIFY2_WITH_TIMEOUT(manager_->withdrawn(window), "the window manager lets the hidden window go", 10000);

        form.showWindow();
        QTRY_VERIFY2_WITH_TIMEOUT(mapRequests().size() >= 2, "the window asks to be mapped again", 10000);
        QVERIFY2(statedAbove(mapRequests()[1]), "when it first asks to be mapped again, the window is stated above");
        QTRY_VERIFY2_WITH_TIMEOUT(!form.isMinimized() && form.isVisible(), "the window shows, not minimized", 10000);
    }
};

int main(int argc, char **argv)
{
    return in_process::run<UnminimizedOnTopTest>(argc, argv, in_process::bareServer);
}

#include "unminimized_on_top_test.moc"


// Which monitor the cycle windows come up on, for the layouts users have:
// the focused window's monitor first, then the pointer's.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor_choice.h"

#include <QTest>
#include <optional>
#include <vector>

namespace {

using Monitors = std::vector<QRect>;
using Focus = std::optional<QRect>;

// Each rectangle is x, y, width, height, and the chosen monitor is an index into the list. The
// left monitor covers x 0 to 1919, the right one 1920 to 3839.
const Monitors kSideBySide{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
const Monitors kStacked{{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}};
// A large monitor and a smaller one to its right, top edges aligned: below
// the smaller one lies a strip of the screen that no monitor shows.
const Monitors kLargeAndSmall{{0, 0, 2560, 1440}, {2560, 0, 1280, 1024}};
// The primary one in the middle of three, as the caller lists it: first.
const Monitors kThreeInARow{{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}, {3840, 0, 1920, 1080}};

constexpr QPoint kOnLeft{500, 500}, kOnRight{2500, 500};

} // namespace

// Makes the optional rectangle usable as a column of the test table; an empty one means no window
// has the focus.
Q_DECLARE_METATYPE(Focus)

class MonitorChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesWhereTheUserWorks_data()
    {
        QTest::addColumn<Monitors>("monitors");
        QTest::addColumn<Focus>("focused");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("chosen");

        QTest::newRow("side by side: the focused window's monitor, though the pointer is on the other")
            << kSideBySide << Focus{QRect(2100, 100, 640, 480)} << kOnLeft << 1;
        QTest::newRow("side by side: a full-screen window on the right")
            << kSideBySide << Focus{QRect(1920, 0, 1920, 1080)} << kOnLeft << 1;
        QTest::newRow("side by side: no focused window, the pointer's monitor")
            << kSideBySide << Focus{} << kOnRight << 1;
        // Pixel 1920 belongs to the right monitor and 1919, in the next row, to the left. An edge
        // test that is off by one fails one of the two.
        QTest::newRow("side by side: the pointer on the first pixel of the right one")
            << kSideBySide << Focus{} << QPoint(1920, 0) << 1;
        QTest::newRow("side by side: the pointer on the last pixel of the left one")
            << kSideBySide << Focus{} << QPoint(1919, 1079) << 0;
        // The window covers y 1300 to 1899, wholly below the border at 1080, while the pointer is
        // on the upper monitor.
        QTest::newRow("stacked: the focused window on the lower one")
            << kStacked << Focus{QRect(200, 1300, 800, 600)} << QPoint(500, 100) << 1;
        QTest::newRow("stacked: no focused window, the pointer on the upper one")
            << kStacked << Focus{} << QPoint(1000, 1079) << 0;
        QTest::newRow("different sizes: the focused window on the small one")
            << kLargeAndSmall << Focus{QRect(2600, 100, 800, 600)} << QPoint(100, 100) << 1;
        // The point is 77 pixels below the small monitor's last row (1023) but 441 to the right of
        // the large one's last column (2559), so the small one is nearer.
        QTest::newRow("different sizes: the pointer in the strip no monitor shows, nearest the small one")
            << kLargeAndSmall << Focus{} << QPoint(3000, 1100) << 1;
        QTest::newRow("different sizes: the pointer beyond the large one's lower edge")
            << kLargeAndSmall << Focus{} << QPoint(1000, 1500) << 0;
        // The window covers x 1800 to 2399: 120 columns on the left monitor, 480 on the right.
        QTest::newRow("spanning two: the monitor with the larger part of it")
            << kSideBySide << Focus{QRect(1800, 100, 600, 400)} << kOnLeft << 1;
        // The large monitor shows 600 x 1440 = 864000 pixels of the window, the small one 700 x
        // 1024 = 716800. Comparing widths, or the centre at about x 2610, would pick the small
        // one; the area decides.
        QTest::newRow("spanning two: the larger part, though the window's centre lies on the other")
            << kLargeAndSmall << Focus{QRect(1960, 0, 1300, 1440)} << QPoint(3000, 500) << 0;
        // The window covers x 1620 to 2219, 300 columns on each side of 1920. The areas tie at
        // 120000, and the pointer at x 2500 settles it.
        QTest::newRow("spanning two equally: the one with the pointer")
            << kSideBySide << Focus{QRect(1620, 100, 600, 400)} << kOnRight << 1;
        // Again 300 columns on each of two monitors, but the pointer is on neither. Index 0 wins
        // by its place in the list, although index 1 lies further left.
        QTest::newRow("spanning two equally, the pointer on a third: the earlier in the list, the primary")
            << kThreeInARow << Focus{QRect(1620, 100, 600, 400)} << QPoint(4000, 500) << 0;
        QTest::newRow("a focused window on no monitor: the pointer's")
            << kSideBySide << Focus{QRect(-3000, -3000, 100, 100)} << kOnRight << 1;
        // The position is on the right monitor, but an empty rectangle overlaps nothing, so the
        // pointer on the left decides.
        QTest::newRow("a focused window of no size: the pointer's")
            << kSideBySide << Focus{QRect(2500, 500, 0, 0)} << kOnLeft << 0;
        QTest::newRow("one monitor: always it")
            << Monitors{{0, 0, 1920, 1080}} << Focus{QRect(3000, 100, 640, 480)} << QPoint(5000, 5000) << 0;
        // -1 tells the caller there is no monitor to index.
        QTest::newRow("no monitor: none") << Monitors{} << Focus{QRect(0, 0, 640, 480)} << kOnLeft << -1;
    }
    void choosesWhereTheUserWorks()
    {
        QFETCH(Monitors, monitors);
        QFETCH(Focus, focused);
        QFETCH(QPoint, pointer);
        QFETCH(int, chosen);
        QCOMPARE(desktop::monitorWhereTheUserWorks(monitors, focused, pointer), chosen);
        // Without a focused window both functions must agree, so these rows test the pointer rule
        // on its own as well.
        if (!focused)
            QCOMPARE(desktop::monitorAtPointer(monitors, pointer), chosen);
    }
};

QTEST_GUILESS_MAIN(MonitorChoiceTest)
#include "monitor_choice_test.moc"

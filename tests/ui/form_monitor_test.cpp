// Which monitor a window comes up on, with two monitors side by side and the
// desktop's portable default, where the pointer stands for where the user
// works: cycle windows follow it on every showing, windows the user opens
// only at their first.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "form.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using namespace ui;

// Shows probe forms on two simulated monitors and compares where their frames land with where the
// pointer was. main() writes the monitor layout to a temporary file and names it to the offscreen
// platform before the application exists. Each test function then gets a new Windows registry from
// init(), loads one design, places the pointer and shows the form. The virtual clock is shared by
// the whole run and is not advanced here.
constexpr QRect kLeft{0, 0, 1024, 768}, kRight{1024, 0, 1024, 768};

// The offscreen platform's monitors, the left one primary.
constexpr char kTwoMonitors[] = R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1},
    {"name": "right", "x": 1024, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}]})";

// At twelve units to the pixel the client area is 400 by 200 pixels, small enough to lie whole and
// centred on a 1024 by 768 monitor.
constexpr FormDesign kCycleDesign{.name = "CycleProbe", .caption = u"Cycle", .clientWidth = 4800,
                                  .clientHeight = 2400, .activation = Activation::ShowWithoutActivating};
constexpr FormDesign kBreakDesign{.name = "BreakProbe", .caption = u"Break", .clientWidth = 4800,
                                  .clientHeight = 2400, .maximized = true,
                                  .activation = Activation::ShowWithoutActivating};
constexpr FormDesign kGuidanceDesign{.name = "GuidanceProbe", .caption = u"Guidance", .clientWidth = 4800,
                                     .clientHeight = 2400, .placement = Placement::SystemDefault,
                                     .maximized = true};
// Apart from name and caption this differs from kCycleDesign only in leaving the activation at its
// default, so a different second showing comes from that alone.
constexpr FormDesign kOpenedDesign{.name = "OpenedProbe", .caption = u"Opened", .clientWidth = 4800,
                                   .clientHeight = 2400};

class ProbeForm final : public Form {
public:
    ProbeForm(Windows &windows, const FormDesign &design) : Form(windows, design, {}) {}
};

// The centres come out as (511, 383) on the left monitor and (1535, 383) on the right, far from
// the shared edge at x = 1024.
void pointTo(const QRect &monitor)
{
    QCursor::setPos(monitor.center());
}

// Shows the window and lets the platform report where it put it.
void showAndSettle(Form &form)
{
    form.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
}

// Before its first showing a window's frame is not known, so its centre may
// lie off the monitor's by the frame's width.
bool centredOn(const Form &form, const QRect &monitor)
{
    // The whole frame must lie on the monitor, and the offsets across and down are added: 5 and 3
    // pixels pass, 5 and 4 do not.
    const QPoint offset = form.frameGeometry().center() - monitor.center();
    return monitor.contains(form.frameGeometry()) && offset.manhattanLength() <= 8;
}

QString where(const Form &form)
{
    const QRect frame = form.frameGeometry();
    return QStringLiteral("it stands at %1x%2+%3+%4")
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y());
}

} // namespace

// Lets the data table hold a pointer to a design, as addColumn and QFETCH need a metatype for it.
Q_DECLARE_METATYPE(const FormDesign *)

class FormMonitorTest : public QObject {
    Q_OBJECT

    testing::VirtualClock clock_;
    std::unique_ptr<Windows> windows_;
    std::unique_ptr<ProbeForm> form_;

    ProbeForm &load(const FormDesign &design)
    {
        // Built directly and not through the registry, so form_ is the owner and the form lasts
        // until cleanup().
        form_ = std::make_unique<ProbeForm>(*windows_, design);
        return *form_;
    }

private Q_SLOTS:
    // Without both monitors the other tests would prove nothing, and a failure here keeps them
    // from running.
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }
    void init() { windows_ = std::make_unique<Windows>(clock_); }
    void cleanup()
    {
        // The form goes first, because it was built on a reference to the registry.
        form_.reset();
        windows_.reset();
    }

    void laterShowings_data()
    {
        QTest::addColumn<const FormDesign *>("design");
        QTest::addColumn<QRect>("secondMonitor");
        // Both rows start on the right monitor and have the pointer moved to the left one before
        // the second showing; only the cycle window is expected to go along.
        QTest::newRow("a cycle window comes again to the pointer's monitor") << &kCycleDesign << kLeft;
        QTest::newRow("a window the user opens comes again where it was") << &kOpenedDesign << kRight;
    }
    void laterShowings()
    {
        QFETCH(const FormDesign *, design);
        QFETCH(QRect, secondMonitor);
        ProbeForm &form = load(*design);
        pointTo(kRight);
        showAndSettle(form);
        QVERIFY2(centredOn(form, kRight), qPrintable("first showing, centred at the pointer; " + where(form)));
        form.hideWindow();

        pointTo(kLeft);
        showAndSettle(form);
        QVERIFY2(centredOn(form, secondMonitor), qPrintable("second showing; " + where(form)));
    }

    void aCycleWindowKeepsItsPlaceOnTheMonitorWhereTheUserWorks()
    {
        ProbeForm &form = load(kCycleDesign);
        pointTo(kRight);
        showAndSettle(form);
        // This is (1064, 30), well off the centre, so a window centred again on its second showing
        // would be noticed.
        const QPoint usersPlace = kRight.topLeft() + QPoint(40, 30);
        form.move(usersPlace);
        // Polled, since the platform may report the move a little later.
        QTRY_COMPARE(form.pos(), usersPlace);
        form.hideWindow();

        // The pointer has stayed on the right monitor, so the window has no reason to leave the
        // user's place.
        showAndSettle(form);
        QCOMPARE(form.pos(), usersPlace);
    }

    void theBreakWindowIsMaximizedOnThePointersMonitor()
    {
        ProbeForm &form = load(kBreakDesign);
        pointTo(kRight);
        showAndSettle(form);
        QVERIFY(form.isMaximized());
        // The maximized state is checked at once, but the geometry may follow later and is waited
        // for.
        QTRY_VERIFY2(kRight.contains(form.frameGeometry()), qPrintable("first showing; " + where(form)));
        form.hideWindow();

        pointTo(kLeft);
        showAndSettle(form);
        QVERIFY(form.isMaximized());
        QTRY_VERIFY2(kLeft.contains(form.frameGeometry()), qPrintable("second showing; " + where(form)));
    }

    // Help, the methods and the refresh-rate guide open maximized where the
    // user clicked for them.
    void aMaximizedWindowTheUserOpensIsMaximizedOnThePointersMonitor_data()
    {
        QTest::addColumn<QRect>("monitor");
        // A window that came up on the primary monitor regardless of the pointer would pass this
        // row too; the next row tells the two apart.
        QTest::newRow("the pointer on the primary monitor") << kLeft;
        QTest::newRow("the pointer on the other monitor") << kRight;
    }
    void aMaximizedWindowTheUserOpensIsMaximizedOnThePointersMonitor()
    {
        QFETCH(QRect, monitor);
        ProbeForm &form = load(kGuidanceDesign);
        pointTo(monitor);
        showAndSettle(form);
        QVERIFY(form.isMaximized());
        QTRY_VERIFY2(monitor.contains(form.frameGeometry()), qPrintable(where(form)));
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so the folder and its file are there while the platform
    // starts and are removed only when main() ends.
    QTemporaryDir folder;
    const QString config = folder.filePath("screens.json");
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(kTwoMonitors) <= 0)
        return 1;
    // Closing writes out the buffered text, so the platform finds the whole file.
    file.close();
    // Must come before QApplication, which picks its platform while being built. A platform
    // already set in the environment is replaced, because the tests depend on this layout.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    setUpApplication(app);
    FormMonitorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_monitor_test.moc"

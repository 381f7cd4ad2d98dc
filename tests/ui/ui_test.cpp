// The ui layer: unit conversions, timer semantics and the window lifecycle.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "form.h"
#include "geometry.h"
#include "test_main.h"
#include "timer.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QSignalSpy>

namespace {

using namespace ui;

// Checks conversions and timers against fixed numbers, and takes a probe form through loading,
// showing, hiding and unloading. The probe's one label tells a kept copy from a fresh one: changed
// text survives hiding but not unloading. Each lifecycle test builds a clock and then a registry
// on it, so the registry is destroyed first.
constexpr FormDesign kProbeDesign{.name = "ProbeForm", .caption = u"Probe", .clientWidth = 2400, .clientHeight = 1200};
// The box is 180 by 21 pixels at (10, 10). The text mixes a tab, quotes, runs of spaces and a
// trailing space, which trimming or collapsing would alter.
constexpr ControlDesign kProbeControls[] = {
    {.name = "Label1", .kind = ControlKind::Label, .rect = {120, 120, 2160, 252},
     .text = u"1.     Run \"\tdesk.cpl\"  two  spaces "},
};

// A form that counts its loads, as a design's Form_Load would run.
class ProbeForm final : public Form {
public:
    static constexpr char kName[] = "ProbeForm";
    // Shared by all copies of the form, so it has to be set back to 0 before each test function.
    static inline int loads = 0;
    explicit ProbeForm(Windows &windows) : Form(windows, kProbeDesign, kProbeControls) {}
    void Form_Load() override { ++loads; }
};

} // namespace

class UiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ProbeForm::loads = 0; }

    void fontSizesAtTheDesignResolution_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        // Each expected size is the points times 5/3: 7.8 gives 13 and 16.2 gives 27.
        for (auto [pt, px] : {std::pair{7.8, 13}, {10.2, 17}, {10.8, 18}, {12.0, 20}, {12.6, 21}, {13.2, 22},
                              {16.2, 27}, {24.0, 40}})
            QTest::addRow("%.1f pt", pt) << pt << px;
    }
    void fontSizesAtTheDesignResolution()
    {
        QFETCH(double, points);
        QFETCH(int, pixels);
        QCOMPARE(fontPixelSize(points), pixels);
    }

    void twipsAreTwelvePerPixel()
    {
        // For example 5040 / 12 = 420 and 252 / 12 = 21. The extra parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE((Twips{5040, 7440, 252, 252}.toPixels()), QRect(420, 620, 21, 21));
        QCOMPARE((Twips{7560, 120, 1212, 1092}.toPixels()), QRect(630, 10, 101, 91));
    }

    void timerSemantics()
    {
        testing::VirtualClock clock;
        QList<qint64> expiries;
        // The virtual clock sets its time to the due moment before calling the handler, so the
        // list holds exact due times and not the target of the advance.
        Timer timer(clock, "Timer1", 3000, [&] { expiries << clock.now(); });

        clock.advanceTo(10000);
        QVERIFY2(expiries.isEmpty(), "a disabled timer expired");

        timer.setEnabled(true);  // the wait starts now, at 10 s
        // Expiries fall at 10000 + 3000 and 3000 later; the next, at 19000, is still to come.
        clock.advanceTo(16500);
        QCOMPARE(expiries, (QList<qint64>{13000, 16000}));

        // The pending expiry stays at 16000 + 3000 = 19000. Had the new interval counted from now,
        // at 16500, the last one would have come at 18500.
        timer.setInterval(1000);  // counts from the next enabling only
        clock.advanceTo(19000);
        QCOMPARE(expiries.last(), qint64(19000));

        timer.setEnabled(false);
        timer.setEnabled(true);   // restarts with the interval now in force
        expiries.clear();
        // Enabled again at 19000, the timer expires at 20000 and 21000; 22000 lies beyond the
        // target.
        clock.advanceTo(21500);
        QCOMPARE(expiries, (QList<qint64>{20000, 21000}));
    }

    void referringLoadsOnceAndUnloadGivesAFreshCopy()
    {
        testing::VirtualClock clock;
        Windows windows(clock);
        QVERIFY(!windows.find<ProbeForm>());

        ProbeForm &first = windows.ref<ProbeForm>();
        QCOMPARE(ProbeForm::loads, 1);
        QVERIFY2(!first.isVisible(), "referring to a form showed it");
        // The addresses are compared to show that show() uses the copy already loaded.
        QCOMPARE(&windows.show<ProbeForm>(), &first);
        QVERIFY(first.isVisible());
        QCOMPARE(ProbeForm::loads, 1);

        first.label("Label1").setText("changed");
        windows.hide<ProbeForm>();
        QCOMPARE(windows.show<ProbeForm>().label("Label1").text(), QString("changed"));

        // The reference first must not be used from here on, as its form is given up.
        windows.unload<ProbeForm>();
        QVERIFY(!windows.find<ProbeForm>());
        windows.unload<ProbeForm>();  // not loaded: nothing happens
        ProbeForm &fresh = windows.ref<ProbeForm>();
        // The load count and the label's text prove a new copy; an address would not, since memory
        // can be reused.
        QCOMPARE(ProbeForm::loads, 2);
        QCOMPARE(fresh.label("Label1").text(), QString::fromUtf16(kProbeControls[0].text));
    }

    void closingThroughTheFrameUnloads()
    {
        testing::VirtualClock clock;
        Windows windows(clock);
        // Connected before the close, or the signal would be missed.
        QSignalSpy unloaded(&windows, &Windows::unloaded);
        windows.show<ProbeForm>().close();
        // No events are processed in between, so the registry must forget the form during close()
        // itself.
        QVERIFY(!windows.find<ProbeForm>());
        QCOMPARE(unloaded.count(), 1);
        QCOMPARE(unloaded.at(0).at(0).toString(), QString("ProbeForm"));
    }

    void labelsKeepTheirTextExactly()
    {
        testing::VirtualClock clock;
        Windows windows(clock);
        const Label &label = windows.ref<ProbeForm>().label("Label1");
        QCOMPARE(label.text(), QString("1.     Run \"\tdesk.cpl\"  two  spaces "));
        // As plain text, nothing in a label can be taken for markup and lose its spacing.
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);
        QVERIFY(label.autoFillBackground());
    }
};

ARDENVUE_TEST_MAIN(UiTest)
#include "ui_test.moc"

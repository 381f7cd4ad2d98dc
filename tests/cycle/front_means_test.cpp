// How each cycle window is put on the screen, by what the desktop offers:
// kept above as the window system's own window, at the work area's fixed size
// where a maximized window would not come above a full-screen one, or shown
// to Qt alone while the desktop puts its contents in a layer above everything.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "desktop.h"
#include "moments.h"
#include "settings_file.h"
#include "test_main.h"

#include <QScreen>
#include <QTemporaryDir>

namespace {

// The means a session may offer, each as a fake that records what it keeps.
enum class FrontMeans { KeptAbove, FixedWorkArea, Overlay };
using Offered = FrontMeans;  // within a means, FrontMeans names the desktop's

class FakeMeans final : public desktop::FrontMeans {
public:
    FakeMeans(Offered kind, QSet<QString> &kept) : kind_(kind), kept_(kept) {}
    const char *name() const override { return "fake"; }
    bool showsContentsItself() const override { return kind_ == Offered::Overlay; }
    bool takesWorkAreaInsteadOfMaximized() const override { return kind_ == Offered::FixedWorkArea; }
    void keepInFront(QWidget &window) override { kept_.insert(window.objectName()); }
    void stopKeepingInFront(QWidget &window) override { kept_.remove(window.objectName()); }

private:
    Offered kind_;
    QSet<QString> &kept_;
};

// A desktop that offers one means and records what it is asked.
class FakeDesktop final : public desktop::Desktop {
public:
    explicit FakeDesktop(FrontMeans means) : offered_(means, kept), ownWindow_(FrontMeans::KeptAbove, kept) {}
    desktop::FrontMeans &frontMeans() override { return offered_; }
    desktop::FrontMeans &ownWindowMeans() override { return ownWindow_; }
    void bringForward(QWidget &) override {}

    QSet<QString> kept;  // the windows kept in front now

private:
    FakeMeans offered_, ownWindow_;
};

// How a window stands at one moment.
struct Seen {
    // The defaults describe a hidden window, so an expectation names just the fields that should
    // be true.
    bool shown = false;
    bool onlyToQt = false;  // the desktop shows its contents, not the window system
    bool maximized = false;
    bool fixedToWorkArea = false;
    bool keptInFront = false;
};

// A field added to Seen has to be added here and in describe() too, or a row would pass whatever
// that field held.
bool operator==(const Seen &a, const Seen &b)
{
    return a.shown == b.shown && a.onlyToQt == b.onlyToQt && a.maximized == b.maximized
        && a.fixedToWorkArea == b.fixedToWorkArea && a.keptInFront == b.keptInFront;
}

QString describe(const Seen &seen)
{
    return QStringLiteral("shown %1, only to Qt %2, maximized %3, fixed to the work area %4, kept in front %5")
        .arg(seen.shown)
        .arg(seen.onlyToQt)
        .arg(seen.maximized)
        .arg(seen.fixedToWorkArea)
        .arg(seen.keptInFront);
}

Seen look(const testing::CycleRig &rig, const FakeDesktop &desk, const char *name)
{
    // A form that doesn't exist and one that exists but is hidden both come back as the all-false
    // Seen. A hidden window still in the kept set doesn't show up here; the loop at the end of the
    // test catches that.
    const ui::Form *window = rig.windows.find(name);
    if (!window || !window->isVisible())
        return {};
    const QRect area = window->screen()->availableGeometry();
    // Qt reports a WA_DontShowOnScreen window as visible although the window system never maps it,
    // so the attribute is read separately. A maximized window may cover the same area as a fixed
    // one; equal minimum and maximum sizes tell the fixed one apart.
    return {.shown = true,
            .onlyToQt = window->testAttribute(Qt::WA_DontShowOnScreen),
            .maximized = window->isMaximized(),
            .fixedToWorkArea = window->minimumSize() == window->maximumSize() && window->frameGeometry() == area,
            .keptInFront = desk.kept.contains(QLatin1StringView(name))};
}

constexpr Seen kKeptAbove{.shown = true, .keptInFront = true};
constexpr Seen kKeptAboveMaximized{.shown = true, .maximized = true, .keptInFront = true};
constexpr Seen kFixedToWorkArea{.shown = true, .fixedToWorkArea = true, .keptInFront = true};
// An overlay still counts as kept in front: the desktop is asked to keep it in the same way as an
// ordinary window.
constexpr Seen kOverlay{.shown = true, .onlyToQt = true, .keptInFront = true};
constexpr Seen kOverlayFilling{.shown = true, .onlyToQt = true, .maximized = true, .keptInFront = true};
constexpr Seen kHidden{};

// Program milliseconds with no settings file: the default code's cycle.
constexpr cycle::Moments kAt = cycle::momentsOf(settings::kDefaultCode);
constexpr qint64 kStartUp = 0, kNotice = kAt.notice, kBreak = kAt.breakWindow, kMainAgain = kAt.mainWindowAgain,
                 kWorkAgain = kAt.mainWindowAgain + kAt.mainWindowHidden,
                 kSecondBreak = kAt.mainWindowAgain + kAt.breakWindow;

} // namespace

// Both types travel from the data table to the test inside a QVariant, which needs them known as
// metatypes. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FrontMeans)
Q_DECLARE_METATYPE(Seen)

class FrontMeansTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void init() { settings::setSettingsDirectory(dir_.path()); }
    // Runs after every row, also one that failed halfway. The row's FakeDesktop was a local and is
    // gone by now, so its pointer must not stay current for the next row.
    void cleanup() { desktop::replaceCurrent(nullptr); }

    void eachShowingReachesTheUserByTheMeansOffered_data()
    {
        QTest::addColumn<FrontMeans>("means");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QString>("form");
        QTest::addColumn<Seen>("expected");

        // Keeps the values in the order of the columns above; QTest matches them by position and
        // type.
        const auto row = [](const char *tag, FrontMeans means, qint64 at, const char *form, Seen expected) {
            QTest::newRow(tag) << means << at << QString::fromLatin1(form) << expected;
        };
        row("kept above: the break window opens maximized", FrontMeans::KeptAbove, kBreak, "Form3",
            kKeptAboveMaximized);
        row("kept above: the notice at its design size", FrontMeans::KeptAbove, kNotice, "Form2", kKeptAbove);

        row("fixed work area: the break window takes the work area's size, not maximized",
            FrontMeans::FixedWorkArea, kBreak, "Form3", kFixedToWorkArea);
        // Work resumes at 1233000; 20 minutes (1200000) later comes the second notice at 2433000,
        // and 6000 after that the break at 2439000. A second showing proves the size is set again
        // after the window was hidden once.
        row("fixed work area: the second break too", FrontMeans::FixedWorkArea, kSecondBreak, "Form3",
            kFixedToWorkArea);
        row("fixed work area: the notice as designed", FrontMeans::FixedWorkArea, kNotice, "Form2", kKeptAbove);
        row("fixed work area: the main window as designed", FrontMeans::FixedWorkArea, kMainAgain, "Form1",
            kKeptAbove);

        // Start-up is the one overlay showing that stays with the window system. The same form at
        // kMainAgain expects kOverlay, so the choice depends on the moment and not on the form
        // alone.
        row("overlay: the main window at start-up is a framed window the user can close", FrontMeans::Overlay,
            kStartUp, "Form1", kKeptAbove);
        row("overlay: the notice", FrontMeans::Overlay, kNotice, "Form2", kOverlay);
        row("overlay: the break window fills the work area", FrontMeans::Overlay, kBreak, "Form3",
            kOverlayFilling);
        row("overlay: the second break window too", FrontMeans::Overlay, kSecondBreak, "Form3", kOverlayFilling);
        row("overlay: the main window after the break", FrontMeans::Overlay, kMainAgain, "Form1", kOverlay);
        // By 1233000 the main window has been an overlay for 3000 ms and hidden again. kHidden
        // covers its visibility, and the loop over the kept names covers its place in front.
        row("overlay: the main window hidden again gives up its overlay", FrontMeans::Overlay, kWorkAgain, "Form1",
            kHidden);
        row("overlay: the break window hidden gives up its overlay", FrontMeans::Overlay, kMainAgain, "Form3",
            kHidden);
    }
    void eachShowingReachesTheUserByTheMeansOffered()
    {
        QFETCH(FrontMeans, means);
        QFETCH(qint64, at);
        QFETCH(QString, form);
        QFETCH(Seen, expected);
        FakeDesktop desk(means);
        // The fake goes in before the rig exists, so the first showing at start() already asks it.
        // Being declared before the rig, it also outlives the rig's windows.
        desktop::replaceCurrent(&desk);
        testing::CycleRig rig;
        rig.start();
        rig.runUntil(at);

        const Seen seen = look(rig, desk, form.toLatin1().constData());
        // QVERIFY2 with describe() prints every field of both sides, which QCOMPARE couldn't do
        // for this type on its own.
        QVERIFY2(seen == expected, qPrintable(QStringLiteral("%1\n   expected %2").arg(describe(seen), describe(expected))));
        // Nothing stays kept in front once it hides.
        for (const QString &kept : std::as_const(desk.kept))
            QVERIFY2(rig.windows.find(kept.toStdString())->isVisible(), qPrintable(kept));
    }
};

ARDENVUE_TEST_MAIN(FrontMeansTest)
#include "front_means_test.moc"

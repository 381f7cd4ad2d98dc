// What a screen reader is told through two whole break cycles, as Qt hands
// it to the platform's accessibility bridge, in virtual time: the notice and
// the break read out once each as they show, the keyboard focus left where
// it was; every text the cycle writes, emptying included; where Qt can
// announce, the countdown's milestones.
//
// Qt tells a screen reader anything only once its platform's bridge is
// active, which the offscreen platform never is: this runs on a display
// with a session bus of its own (CTest's screen_reader_on_display), and
// starts the accessibility bus there as a desktop session does.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"
#include "windows.h"
#include "settings_file.h"
#include "test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

using testing::CycleRig;

namespace {

constexpr qint64 kCycle = 1230000;  // code 1: 20 min 30 s
constexpr qint64 kNotice = 1203000;
constexpr qint64 kBreak = 1209000;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The texts a screen reader reads out of a notification as it shows: its
// labels that show a text, top to bottom, left to right (as Orca does).
QString readOut(QAccessibleInterface *notification)
{
    struct Line {
        QRect at;
        QString text;
    };
    std::vector<Line> lines;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty())
                lines.push_back({child->rect(), child->text(QAccessible::Name)});
            walk(child);
        }
    };
    walk(notification);
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.at.top() != b.at.top() ? a.at.top() < b.at.top() : a.at.left() < b.at.left();
    });
    QStringList texts;
    for (const Line &line : lines)
        texts << quoted(line.text);
    return texts.join(u' ');
}

QString controlName(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget)
        return QStringLiteral("?");
    return widget->isWindow() ? widget->objectName() : widget->window()->objectName() + u'.' + widget->objectName();
}

// Every accessibility event of the program while it lives, as rows a person
// can read: "1203000 Form2 read out: ...", "1229000 Form3.Label4 = """,
// "1219000 Form3.Label2 announced: "10"", "1210000 focus: Form3".
class Hearing {
public:
    explicit Hearing(const testing::VirtualClock &clock) : clock_(clock), focus_(QApplication::focusWidget())
    {
        current_ = this;
        QAccessible::installUpdateHandler(&Hearing::handle);
    }
    ~Hearing()
    {
        QAccessible::installUpdateHandler(nullptr);
        current_ = nullptr;
    }

    // The keyboard focus, noted when it moves from where it was at the start.
    void sampleFocus()
    {
        const QWidget *focus = QApplication::focusWidget();
        if (focus == focus_)
            return;
        focus_ = focus;
        rows_ << QStringLiteral("%1 focus: %2").arg(clock_.now()).arg(focus ? controlName(focus) : QStringLiteral("none"));
    }

    QStringList rowsWith(const QString &part) const { return rows_.filter(part); }
    // What the test itself saw go wrong meanwhile.
    void noteFault(const QString &fault) { rows_ << QStringLiteral("%1 %2").arg(clock_.now()).arg(fault); }

private:
    static void handle(QAccessibleEvent *event)
    {
        if (current_)
            current_->note(event);
    }

    void note(QAccessibleEvent *event)
    {
        QAccessibleInterface *accessible = event->accessibleInterface();
        if (!accessible)
            return;
        const qint64 now = clock_.now();
        const QString name = controlName(event->object());
        switch (event->type()) {
        case QAccessible::ObjectShow:
            if (accessible->role() == QAccessible::Notification)
                rows_ << QStringLiteral("%1 %2 read out: %3").arg(now).arg(name, readOut(accessible));
            break;
        case QAccessible::NameChanged:
            if (accessible->role() == QAccessible::StaticText)
                rows_ << QStringLiteral("%1 %2 = %3").arg(now).arg(name, quoted(accessible->text(QAccessible::Name)));
            break;
        case QAccessible::Focus:
            rows_ << QStringLiteral("%1 focus: %2").arg(now).arg(name);
            break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        case QAccessible::Announcement:
            rows_ << QStringLiteral("%1 %2 announced: %3")
                         .arg(now)
                         .arg(name, quoted(static_cast<QAccessibleAnnouncementEvent *>(event)->message()));
            break;
#endif
        default:
            break;
        }
    }

    static inline Hearing *current_ = nullptr;
    const testing::VirtualClock &clock_;
    const QWidget *focus_;
    QStringList rows_;
};

const QString kFirstAdvice = QStringLiteral("Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes");
const QString kSecondAdvice = QStringLiteral("If You can See Long Distance Objects It will much better for You");

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(settingsFolder_.isValid());
        settings::setSettingsDirectory(settingsFolder_.path());  // no file: 20 minutes
        if (QGuiApplication::platformName() == QLatin1StringView("offscreen"))
            QSKIP("no accessibility bridge on the offscreen platform: see screen_reader_on_display");
        QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                           QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
        const QDBusReply<QString> address = bus.call(QStringLiteral("GetAddress"));
        if (!address.isValid())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus (at-spi2-core) on the session bus: ")
                             + address.error().message()));
        // Qt's bridge connects to it in its own time (QT_LINUX_ACCESSIBILITY_ALWAYS_ON set).
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    }

    void heardThroughTwoCycles_data()
    {
        QTest::addColumn<QString>("rowsWith");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("byAnnouncement");
        const auto line = [](qint64 at, const QString &form, const QStringList &texts) {
            QStringList quotedTexts;
            for (const QString &text : texts)
                quotedTexts << quoted(text);
            return QStringLiteral("%1 %2 read out: %3").arg(at).arg(form, quotedTexts.join(u' '));
        };
        QTest::newRow("the notice, its two advice lines once as it shows")
            << QString(" Form2 read out: ")
            << QStringList{line(kNotice, "Form2", {kFirstAdvice, kSecondAdvice}),
                           line(kCycle + kNotice, "Form2", {kFirstAdvice, kSecondAdvice})}
            << false;
        // From the second break on the window opens with what the last one
        // left: "0" and no advice.
        QTest::newRow("the break, its heading and advice once as it shows")
            << QString(" Form3 read out: ")
            << QStringList{line(kBreak, "Form3",
                                {"Brellion Software", kFirstAdvice, kSecondAdvice,
                                 "Please Wait Few Seconds....................", "20"}),
                           line(kCycle + kBreak, "Form3", {"Brellion Software", "0"})}
            << false;
        QTest::newRow("the main window, nothing") << QString(" Form1 read out: ") << QStringList{} << false;
        QTest::newRow("the countdown at 10 and at its end, announced")
            << QString(" announced: ")
            << QStringList{QStringLiteral("%1 Form3.Label2 announced: \"10\"").arg(kBreak + 10000),
                           QStringLiteral("%1 Form3.Label5 announced: \"See You After Time Duration\"").arg(kBreak + 20000),
                           QStringLiteral("%1 Form3.Label2 announced: \"10\"").arg(kCycle + kBreak + 10000),
                           QStringLiteral("%1 Form3.Label5 announced: \"See You After Time Duration\"")
                               .arg(kCycle + kBreak + 20000)}
            << true;
        // The welcome window keeps the focus it has when the cycle starts.
        QTest::newRow("the focus, never moved") << QString(" focus: ") << QStringList{} << false;
    }
    void heardThroughTwoCycles()
    {
        QFETCH(QString, rowsWith);
        QFETCH(QStringList, expected);
        QFETCH(bool, byAnnouncement);
        if (byAnnouncement && QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
            QSKIP("Qt before 6.8 has no announcements: the countdown is heard only as its labels change");
        CycleRig rig;
        rig.start();
        // Heard from the moment the welcome window has the focus, as start-up leaves it.
        ui::Form *welcome = rig.windows.find("Form9");
        QVERIFY(welcome && QTest::qWaitForWindowActive(welcome, 30000));
        QCOMPARE(QApplication::focusWidget(), &welcome->button("Command2"));
        Hearing hearing(rig.clock);
        // The window manager acts on a window shown while the cycle runs on
        // in virtual time: the focus is judged once it has shown it.
        rig.clock.afterExpiry = [&rig, &hearing] {
            rig.observe();
            for (const char *form : {"Form1", "Form2", "Form3"}) {
                ui::Form *window = rig.windows.find(form);
                if (window && window->isVisible() && !QTest::qWaitForWindowExposed(window, 30000))
                    hearing.noteFault(QStringLiteral("%1 not shown").arg(QLatin1StringView(form)));
            }
            QCoreApplication::processEvents();
            hearing.sampleFocus();
        };
        rig.runUntil(2 * kCycle);
        const QStringList heard = hearing.rowsWith(rowsWith);
        QVERIFY2(heard == expected, qPrintable(testing::timelineDifference(expected, heard)));
    }

    // Every text the cycle writes into the break window reaches a screen
    // reader as the label's new name, an emptied label read as empty.
    void everyTextWrittenIsHeard()
    {
        CycleRig rig;
        rig.start();
        rig.runUntil(kBreak);  // the break window loaded, with its design texts
        rig.take();
        Hearing hearing(rig.clock);
        rig.runUntil(2 * kCycle);
        QStringList written = rig.take().filter(QStringLiteral(" Form3.Label"));
        QVERIFY(written.contains(QStringLiteral("%1 Form3.Label4 = \"\"").arg(kBreak + 20000)));
        QVERIFY(written.contains(QStringLiteral("%1 Form3.Label5 = \"\"").arg(kBreak + 21000)));
        QStringList heard = hearing.rowsWith(QStringLiteral(" Form3.Label")).filter(QStringLiteral(" = "));
        // Within one moment the order is the procedure's, not the record's.
        written.sort();
        heard.sort();
        QVERIFY2(heard == written, qPrintable(testing::timelineDifference(written, heard)));
    }
};

ARDENVUE_TEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"

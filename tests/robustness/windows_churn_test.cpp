// Every window opened and closed a thousand times through the registry, as a
// day of breaks and clicks does: no memory error, no leak, no growth. Built
// and run under AddressSanitizer only, which finds the errors and the leaks
// and counts the memory still in use, which is what would grow.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"
#include "form7.h"
#include "form8.h"
#include "form9.h"
#include "settings_file.h"
#include "test_main.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QFile>
#include <QTemporaryDir>
#include <sanitizer/allocator_interface.h>

namespace {

constexpr const char *kAllWindows[] = {"Form1", "Form2", "Form3", "Form4", "Form5",
                                       "Form6", "Form7", "Form8", "Form9"};

// Heap memory the program holds: allocated and not yet freed. Memory that the
// sanitizer keeps back after a free, to catch its use, does not count; nor
// does a leak that no pointer reaches any more, which the leak check reports.
// Memory that stays reachable and grows, such as an unbounded cache, does.
qint64 heapInUse()
{
    return qint64(__sanitizer_get_current_allocated_bytes());
}

} // namespace

class WindowsChurnTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Virtual time stands still: no stage of the main window fires meanwhile.
    testing::VirtualClock clock_;
    ui::Windows windows_{clock_};

    // Opens the window as its button or the cycle would, lets it paint, then
    // closes every window that is open and lets the closing finish.
    void openAndClose(const char *name)
    {
        windows_.show(name);
        QCoreApplication::processEvents();
        for (const char *open : kAllWindows)
            windows_.unload(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        settings::setSettingsDirectory(folder_.path());
        QFile setting(settings::settingsFilePath());
        QVERIFY(setting.open(QIODevice::WriteOnly));
        QCOMPARE(setting.write("3\r\n"), 3);  // the settings window selects an option on load
        windows_.define<cycle::Form1>();
        windows_.define<cycle::Form2>();
        windows_.define<cycle::Form3>();
        windows_.define<settings::Form4>();
        windows_.define<settings::Form5>();
        windows_.define<guidance::Form6>();
        windows_.define<guidance::Form7>();
        windows_.define<guidance::Form8>();
        windows_.define<guidance::Form9>();
    }

    void windowOpenedAndClosedAThousandTimesKeepsNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kAllWindows)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowOpenedAndClosedAThousandTimesKeepsNothing()
    {
        QFETCH(QString, name);
        const std::string form = name.toStdString();
        // The first openings fill caches that are kept on purpose (fonts,
        // glyphs, decoded pictures); growth after them is a leak.
        for (int i = 0; i < 20; ++i)
            openAndClose(form.c_str());
        const qint64 before = heapInUse();
        for (int i = 0; i < 1000; ++i) {
            openAndClose(form.c_str());
            QVERIFY2(!windows_.find(form), "the window closes every time");
        }
        const qint64 growth = heapInUse() - before;
        qInfo("%s: heap in use grew by %lld KiB over 1000 openings", form.c_str(), growth / 1024);
        QVERIFY2(growth < 1024 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
    }
};

ARDENVUE_TEST_MAIN(WindowsChurnTest)
#include "windows_churn_test.moc"

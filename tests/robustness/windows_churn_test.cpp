// Every window opened and closed a thousand times through the registry, as a
// day of breaks and clicks does: no memory error, no leak, no growth. The
// sanitizer build of `make test` runs this under AddressSanitizer too.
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
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ARDENVUE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARDENVUE_ASAN 1
#endif
#endif

namespace {

constexpr const char *kAllWindows[] = {"Form1", "Form2", "Form3", "Form4", "Form5",
                                       "Form6", "Form7", "Form8", "Form9"};

// Resident memory of this process, in bytes, once the allocator has handed
// back what it holds free: what is left is what the process keeps.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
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
        const qint64 before = residentBytes();
        for (int i = 0; i < 1000; ++i) {
            openAndClose(form.c_str());
            QVERIFY2(!windows_.find(form), "the window closes every time");
        }
        const qint64 growth = residentBytes() - before;
        qInfo("%s: resident memory grew by %lld KiB over 1000 openings", form.c_str(), growth / 1024);
#ifndef ARDENVUE_ASAN
        // AddressSanitizer holds freed memory back on purpose; there it finds
        // leaks itself, and this measure belongs to the ordinary build.
        QVERIFY2(growth < 1024 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
#endif
    }
};

ARDENVUE_TEST_MAIN(WindowsChurnTest)
#include "windows_churn_test.moc"

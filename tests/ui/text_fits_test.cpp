// Every label of every window, in the fonts the program ships: its text fits
// its box, so nothing the user should read is cut off.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "define_windows.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"
#include "form7.h"
#include "form8.h"
#include "form9.h"
#include "test_main.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <functional>

using FormLoader = std::function<ui::Form &(ui::Windows &)>;
// Lets a loader stand in a column of the test's data table.
Q_DECLARE_METATYPE(FormLoader)

namespace {

// Gives windows of different types one common signature, so a single test body serves them all.
// The reference returned belongs to the registry, which must outlive its use.
template <class T>
FormLoader loader()
{
    return [](ui::Windows &windows) -> ui::Form & { return windows.ref<T>(); };
}

} // namespace

// One row per window: the row's loader has a new registry load the form, and the test measures its
// labels with their own fonts and boxes, without asking for the form to be shown.
class TextFitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLabelTextFitsItsBox_data()
    {
        QTest::addColumn<FormLoader>("load");
        QTest::newRow("main window") << loader<cycle::Form1>();
        QTest::newRow("notice window") << loader<cycle::Form2>();
        QTest::newRow("break window") << loader<cycle::Form3>();
        QTest::newRow("settings window") << loader<settings::Form4>();
        QTest::newRow("confirmation window") << loader<settings::Form5>();
        QTest::newRow("methods window") << loader<guidance::Form6>();
        QTest::newRow("help window") << loader<guidance::Form7>();
        QTest::newRow("refresh-rate guide") << loader<guidance::Form8>();
        QTest::newRow("welcome window") << loader<guidance::Form9>();
    }
    void everyLabelTextFitsItsBox()
    {
        QFETCH(FormLoader, load);
        testing::VirtualClock clock;
        // Declared after the clock it refers to, so it is destroyed before it.
        ui::Windows windows(clock);
        guidance::defineWindows(windows);  // the main window opens the welcome window
        const ui::Form &form = load(windows);
        QStringList overflowing;
        // The search goes down through nested widgets, so labels inside containers are measured
        // too.
        for (const ui::Label *label : form.findChildren<ui::Label *>()) {
            if (label->text().isEmpty())
                continue;
            const QRect box = label->contentsRect();
            // No word is broken, and the lines fit the box's height.
            const QFontMetrics metrics(label->font());
            // Width is checked apart from height, because wrapping between words cannot help a
            // single long one: a word of 120 pixels in a box of 100 fails however few lines there
            // are. Spaces at either end of the text only add empty words of width 0.
            int widestWord = 0;
            for (const QString &word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
            // An exact fit passes.
            if (widestWord > box.width() || label->wrappedTextHeight() > box.height())
                overflowing << QStringLiteral("%1 needs %2 px high, widest word %3 px, in %4x%5")
                                   .arg(label->objectName())
                                   .arg(label->wrappedTextHeight()).arg(widestWord)
                                   .arg(box.width()).arg(box.height());
        }
        // Checked after the loop, so one run names every label that overflows and not just the
        // first.
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join(QStringLiteral("; "))));
    }
};

ARDENVUE_TEST_MAIN(TextFitsTest)
#include "text_fits_test.moc"

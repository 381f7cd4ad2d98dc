// The program's icon, built into it: every window carries it at the sizes
// title bars and task switchers ask for, and the desktop matches the windows
// to the installed menu entry by the program's id.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "define_windows.h"
#include "form1.h"
#include "form4.h"
#include "form9.h"
#include "test_main.h"
#include "virtual_clock.h"
#include "windows.h"

#include <QMessageBox>
#include <QWindow>

class WindowIconTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void iconHasEachEmbeddedSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64, 128})
            QTest::addRow("%dx%d", size, size) << size;
    }
    void iconHasEachEmbeddedSize()
    {
        QFETCH(int, size);
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // Drawn at that size, not scaled from another one. A pixmap holds its
        // colours premultiplied, and taking that back rounds differently on
        // different processors: the two are compared premultiplied.
        const QImage drawn =
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage embedded = QImage(QStringLiteral(":/icon/%1.png").arg(size))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(embedded.size(), QSize(size, size));
        QCOMPARE(drawn, embedded);
    }

    void everyWindowCarriesIt()
    {
        testing::VirtualClock clock;
        ui::Windows windows(clock);
        guidance::defineWindows(windows);
        windows.show<cycle::Form1>();  // which opens the welcome window
        windows.show<settings::Form4>();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Settings not saved"), QString());
        box.show();
        const QImage expected = QApplication::windowIcon().pixmap(32).toImage();
        int windowsSeen = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            ++windowsSeen;
            QVERIFY(window->windowHandle());
            QCOMPARE(window->windowHandle()->icon().pixmap(32).toImage(), expected);
        }
        QCOMPARE(windowsSeen, 4);
        QCOMPARE(QGuiApplication::desktopFileName(), QString(ui::kApplicationId));
    }
};

ARDENVUE_TEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"

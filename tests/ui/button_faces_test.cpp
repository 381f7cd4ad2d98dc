// Push button faces as the designs give them: flat in the button's own
// colour, and plainly different while pressed or focused.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "define_windows.h"
#include "form5.h"
#include "settings_file.h"
#include "test_main.h"
#include "window_driver.h"

#include <QTemporaryDir>

using namespace testing;

namespace {

// How far apart two colours are, channel by channel.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels that differ clearly between two pictures of the same button.
int changedPixels(const QImage &a, const QImage &b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            changed += distance(a.pixel(x, y), b.pixel(x, y)) > 48;
    }
    return changed;
}

} // namespace

class ButtonFacesTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder_;
    WindowsPerTest perTest_;

    QPushButton &openButton(const QString &window, const QString &button)
    {
        ui::Form &form = perTest_.windows().show(window.toStdString());
        QCoreApplication::processEvents();
        return form.button(button.toLatin1().constData());
    }

    void buttonColumns()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("face");
        QTest::newRow("settings OK") << "Form4" << "Command1" << QColor(0x404040);
        QTest::newRow("settings Cancel") << "Form4" << "Command2" << QColor(0x404040);
        QTest::newRow("confirmation Yes") << "Form5" << "Command1" << QColor(0x404040);
        QTest::newRow("confirmation No") << "Form5" << "Command2" << QColor(0x404040);
        QTest::newRow("methods Cancel") << "Form6" << "Command2" << QColor(0xF0F0F0);
        QTest::newRow("methods palm picture") << "Form6" << "Command1" << QColor(0xF0F0F0);
        QTest::newRow("help Cancel") << "Form7" << "Command2" << QColor(0xF0F0F0);
        QTest::newRow("guide Cancel") << "Form8" << "Command2" << QColor(0xF0F0F0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(settingsFolder_.isValid());
        settings::setSettingsDirectory(settingsFolder_.path());
    }
    void init()
    {
        perTest_.fresh();
        guidance::defineWindows(perTest_.windows());
        perTest_.windows().define<settings::Form5>();
    }
    void cleanup() { perTest_.discard(); }

    // The band between the outline and the text or picture: no shading.
    void faceIsFlatInItsOwnColour_data() { buttonColumns(); }
    void faceIsFlatInItsOwnColour()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QColor, face);
        const QImage image = openButton(window, button).grab().toImage();
        for (const int y : {3, image.height() - 4}) {
            for (int x = 3; x < image.width() - 3; ++x)
                QVERIFY2(image.pixel(x, y) == face.rgb(),
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(QColor(image.pixel(x, y)).name()).arg(x).arg(y)));
        }
    }

    void pressedAndFocusedLookDifferent_data() { buttonColumns(); }
    void pressedAndFocusedLookDifferent()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QPushButton &target = openButton(window, button);
        // Without the focus, then with it, then pressed.
        target.clearFocus();
        QVERIFY(!target.hasFocus());
        const QImage plain = target.grab().toImage();
        target.setFocus();
        QVERIFY(target.hasFocus());
        const QImage focused = target.grab().toImage();
        target.setDown(true);
        const QImage pressed = target.grab().toImage();
        target.setDown(false);

        // A focus mark round the face, not a stray pixel.
        const int perimeter = 2 * (target.width() + target.height());
        QVERIFY2(changedPixels(plain, focused) >= perimeter / 2, qPrintable(QString::number(changedPixels(plain, focused))));
        // Pressed, the face itself changes.
        QVERIFY2(distance(focused.pixel(3, 3), pressed.pixel(3, 3)) >= 24,
                 qPrintable(QColor(focused.pixel(3, 3)).name() + " " + QColor(pressed.pixel(3, 3)).name()));
    }
};

ARDENVUE_TEST_MAIN(ButtonFacesTest)
#include "button_faces_test.moc"

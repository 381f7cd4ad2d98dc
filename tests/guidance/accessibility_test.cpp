// What a screen reader hears of every window: a window (the confirmation a
// dialog, the notice and the break notifications) named by its caption,
// described by the words its background picture shows or, for the cycle
// windows, by their jobs; its pictures as images with a short name; its picture buttons by
// name; its option buttons as radio buttons over the whole box they take
// clicks in.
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
#include "window_driver.h"

#include <QAccessible>
#include <QSet>
#include <QTemporaryDir>

using testing::WindowsPerTest;

namespace {

const char *const kAllWindows[] = {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9"};

QAccessibleInterface *accessibleOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return accessible;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder_;
    WindowsPerTest perTest_;

    ui::Form &open(const QString &name)
    {
        ui::Windows &windows = perTest_.windows();
        windows.define<cycle::Form1>();
        windows.define<cycle::Form2>();
        windows.define<cycle::Form3>();
        windows.define<settings::Form4>();
        windows.define<settings::Form5>();
        windows.define<guidance::Form6>();
        windows.define<guidance::Form7>();
        windows.define<guidance::Form8>();
        windows.define<guidance::Form9>();
        return windows.show(name.toStdString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(settingsFolder_.isValid());
        settings::setSettingsDirectory(settingsFolder_.path());
    }
    void init() { perTest_.fresh(); }
    void cleanup() { perTest_.discard(); }

    void windowIsAnnouncedWithTheWordsOfItsPicture_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const int window = QAccessible::Window;
        // The three cycle windows share their caption; their jobs tell them apart.
        const int notification = QAccessible::Notification;
        QTest::newRow("main window, by its job")
            << "Form1" << window << "Ardenvue" << "Main window: shown at start-up and after every break";
        QTest::newRow("notice window, a notification read out as it shows")
            << "Form2" << notification << "Ardenvue" << "Notice: the eye break begins in a few seconds";
        QTest::newRow("break window, a notification read out as it shows")
            << "Form3" << notification << "Ardenvue" << "Eye break: twenty seconds counted down";
        QTest::newRow("settings window, its heading drawn in the picture")
            << "Form4" << window << "Form4" << "You can Set Your Eye Refresh Time.";
        QTest::newRow("confirmation, a dialog whose question is drawn in the picture")
            << "Form5" << int(QAccessible::Dialog) << "Form5" << "Are You Sure Set Default Settings";
        QTest::newRow("methods window") << "Form6" << window << "Form6" << "";
        QTest::newRow("help window") << "Form7" << window << "Form7" << "";
        QTest::newRow("refresh-rate guide") << "Form8" << window << "Form8" << "";
        QTest::newRow("welcome window, a picture without words") << "Form9" << window << "Form9" << "";
    }
    void windowIsAnnouncedWithTheWordsOfItsPicture()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QAccessibleInterface *accessible = accessibleOf(&open(window));
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    // Each image box is an image with a short name of its own, and is found
    // among the window's accessible children, as a screen reader walks them.
    void picturesAreNamedImages_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("images");
        QTest::newRow("break window") << "Form3" << 2;
        QTest::newRow("methods window, every panel") << "Form6" << 11;
        QTest::newRow("help window") << "Form7" << 3;
        QTest::newRow("refresh-rate guide") << "Form8" << 4;
    }
    void picturesAreNamedImages()
    {
        QFETCH(QString, window);
        QFETCH(int, images);
        ui::Form &form = open(window);
        const QList<ui::ImageBox *> boxes = form.findChildren<ui::ImageBox *>();
        QCOMPARE(boxes.size(), images);
        QSet<QString> names;
        for (ui::ImageBox *box : boxes) {
            QAccessibleInterface *accessible = accessibleOf(box);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(accessible->role() == QAccessible::Graphic, qPrintable(box->objectName()));
            QVERIFY2(!name.trimmed().isEmpty() && name.size() <= 90, qPrintable(box->objectName() + ": " + name));
            names.insert(name);
            // Reached from the window, through the frames that hold it.
            QAccessibleInterface *parent = accessible->parent();
            while (parent && parent->object() != &form)
                parent = parent->parent();
            QVERIFY2(parent, qPrintable(box->objectName()));
        }
        QCOMPARE(names.size(), images);
    }

    // The main window's eye is its background picture, drawn by the window:
    // a screen reader finds it as an image all the same, over the window,
    // taking neither a click nor the focus.
    void backgroundPictureIsANamedImage()
    {
        ui::Form &form = open("Form1");
        QAccessibleInterface *window = accessibleOf(&form);
        QList<QAccessibleInterface *> images;
        for (int i = 0; i < window->childCount(); ++i) {
            if (window->child(i)->role() == QAccessible::Graphic)
                images << window->child(i);
        }
        QCOMPARE(images.size(), 1);
        const QString name = images.front()->text(QAccessible::Name);
        QVERIFY2(name.contains(QStringLiteral("eye")) && name.size() <= 90, qPrintable(name));
        QCOMPARE(images.front()->rect(), window->rect());
        auto *picture = qobject_cast<QWidget *>(images.front()->object());
        QVERIFY(picture && picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    }

    void picturesWithWordsSayThem_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("words");
        QTest::newRow("window view") << "Form6" << "Image8" << "Looking at distant objects";
        QTest::newRow("monitor height") << "Form6" << "Image9" << "Top of monitor is not higher than eye level";
        QTest::newRow("light") << "Form6" << "Image10" << "Don't Keep light close to eyes or screen";
        QTest::newRow("angles") << "Form6" << "Image11" << "20 - 30 angle";
        QTest::newRow("notice screenshot") << "Form7" << "Image1"
                                           << "If You can See Long Distance Objects It will much better for You";
    }
    void picturesWithWordsSayThem()
    {
        QFETCH(QString, window);
        QFETCH(QString, image);
        QFETCH(QString, words);
        ui::Form &form = open(window);
        const QString description =
            accessibleOf(&form.image(image.toLatin1().constData()))->text(QAccessible::Description);
        QVERIFY2(description.contains(words), qPrintable(description));
    }

    void pictureButtonsKeepTheirNames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("names");  // in tab order
        QTest::newRow("welcome window") << "Form9" << QStringList{"Refresh", "Help", "Methods", "Settings", "Close"};
        QTest::newRow("methods window") << "Form6" << QStringList{"Cancel", "Palm Method", "Look Outside", "Position"};
        QTest::newRow("help window") << "Form7" << QStringList{"Cancel", "Settings", "Methods", "Refresh"};
    }
    void pictureButtonsKeepTheirNames()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, names);
        ui::Form &form = open(window);
        QStringList heard;
        QWidget *first = form.focusWidget();  // where the focus starts
        QVERIFY(first);
        QWidget *control = first;
        do {
            QAccessibleInterface *accessible = accessibleOf(control);
            QCOMPARE(accessible->role(), QAccessible::Button);
            heard << accessible->text(QAccessible::Name);
            control = control->nextInFocusChain();
            while (control->focusPolicy() == Qt::NoFocus || control->window() != &form)
                control = control->nextInFocusChain();
        } while (control != first);
        QCOMPARE(heard, names);
    }

    // The extent a screen reader knows an option by is its whole 121 x 41
    // box, the area that takes the click: the window's child at each of its
    // corners is the option, and a click there selects it.
    void optionSpansItsWholeBox_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("other");  // selected before each click
        QTest::newRow("20 Minutes") << "Option1" << "20 Minutes" << "Option2";
        QTest::newRow("30 Minutes") << "Option2" << "30 Minutes" << "Option1";
        QTest::newRow("45 Minutes") << "Option3" << "45 Minutes" << "Option1";
        QTest::newRow("60 Minutes") << "Option4" << "60 Minutes" << "Option1";
    }
    void optionSpansItsWholeBox()
    {
        QFETCH(QString, option);
        QFETCH(QString, caption);
        QFETCH(QString, other);
        ui::Form &form = open("Form4");
        ui::OptionButton &button = form.option(option.toLatin1().constData());
        QAccessibleInterface *accessible = accessibleOf(&button);
        QCOMPARE(accessible->role(), QAccessible::RadioButton);
        QCOMPARE(accessible->text(QAccessible::Name), caption);
        const QRect extent = accessible->rect();
        QCOMPARE(extent, QRect(button.mapToGlobal(QPoint(0, 0)), QSize(121, 41)));
        QAccessibleInterface *window = accessibleOf(&form);
        // The options stand 40 px apart and are 41 px high: the row where two
        // meet belongs to the lower one, which lies in front and takes the click.
        const QRect own = extent.adjusted(0, 1, 0, -1);
        for (const QPoint &corner : {own.topLeft(), own.topRight(), own.bottomLeft(), own.bottomRight()}) {
            QAccessibleInterface *found = window->childAt(corner.x(), corner.y());
            QVERIFY2(found && found->object() == &button, qPrintable(QString("at %1,%2").arg(corner.x()).arg(corner.y())));
            form.option(other.toLatin1().constData()).setChecked(true);
            QTest::mouseClick(&button, Qt::LeftButton, {}, button.mapFromGlobal(corner));
            QVERIFY2(button.isChecked(), qPrintable(QString("at %1,%2").arg(corner.x()).arg(corner.y())));
        }
    }

    // Which option is selected is heard, and a screen reader's toggle selects one.
    void optionIsHeardAsSelectedAndCanBeChosen()
    {
        ui::Form &form = open("Form4");  // no settings file: 20 Minutes in force
        QAccessibleInterface *first = accessibleOf(&form.option("Option1"));
        QAccessibleInterface *third = accessibleOf(&form.option("Option3"));
        QVERIFY(first->state().checkable && first->state().checked);
        QVERIFY(third->state().checkable && !third->state().checked);
        QVERIFY(third->actionInterface());
        third->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(form.option("Option3").isChecked());
        QVERIFY(third->state().checked);
        QVERIFY(!first->state().checked);
    }
};

ARDENVUE_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

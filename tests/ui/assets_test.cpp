// The embedded pictures and fonts: every picture at its design size (and
// twice that for high-DPI screens), every design face mapped to a font that
// ships inside the program.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"
#include "picture.h"
#include "test_main.h"

#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QRegularExpression>

class AssetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPictureHasItsDesignSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QFile manifest(QStringLiteral(ARDENVUE_SOURCE_DIR "/assets/src/pictures.txt"));
        QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
        while (!manifest.atEnd()) {
            const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
            if (!f[0].endsWith(QStringLiteral(".jpg")))
                continue;  // the program's icon, rendered at the icon sizes
            const QString name = f[0].chopped(4);  // without ".jpg"
            QTest::newRow(qPrintable(name)) << name << QSize(f[2].toInt(), f[3].toInt());
        }
    }
    void everyPictureHasItsDesignSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(QImageReader(":/pictures/" + name + ".jpg").size(), size);
        QCOMPARE(QImageReader(":/pictures/" + name + "@2x.jpg").size(), size * 2);
        QCOMPARE(ui::loadPicture(qPrintable(name)).deviceIndependentSize(), QSizeF(size));
    }

    void designFacesUseTheEmbeddedSubstitutes_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("family");
        QTest::newRow("Nina") << "Nina" << true << false << "Cabin";
        QTest::newRow("Nina regular") << "Nina" << false << false << "Cabin";
        QTest::newRow("Nina bold italic") << "Nina" << true << true << "Cabin";
        QTest::newRow("Trebuchet MS") << "Trebuchet MS" << true << true << "Open Sans";
        QTest::newRow("Old English Text MT") << "Old English Text MT" << true << false << "Blankenburg_UNZ1A";
        QTest::newRow("Viner Hand ITC") << "Viner Hand ITC" << true << true << "Kaushan Script";
        QTest::newRow("OCR A Extended") << "OCR A Extended" << true << true << "OCRA";
    }
    void designFacesUseTheEmbeddedSubstitutes()
    {
        QFETCH(QString, face);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, family);
        const std::u16string designFace = face.toStdU16String();
        const QFont font = ui::designFont({designFace.c_str(), 10.2, bold, italic});
        // The family actually matched, not merely the one asked for: on a
        // machine without the font packages this holds only if the files
        // are embedded.
        QCOMPARE(QFontInfo(font).family(), family);
        QCOMPARE(QFontInfo(font).pixelSize(), 17);
    }
};

ARDENVUE_TEST_MAIN(AssetsTest)
#include "assets_test.moc"

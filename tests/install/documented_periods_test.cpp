// The work periods each document states are the ones the cycle runs: the
// windows keep their round captions, the documents tell the exact lengths.
// So are the seconds of the notice and of the break's countdown.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents.h"
#include "moments.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// One work period: from the main window hidden to the notice shown.
qint64 periodMilliseconds(settings::SettingCode code)
{
    const cycle::Moments moments = cycle::momentsOf(code);
    return moments.notice - moments.mainWindowHidden;
}

// "29½": minutes, and the quarter that is left as a fraction sign.
QString minutes(qint64 milliseconds)
{
    const int quarters = milliseconds / 15000;
    if (milliseconds % 15000 != 0)
        return QStringLiteral("%1 ms, no quarter of a minute").arg(milliseconds);
    static const QString fractions[] = {QString(), QStringLiteral("¼"), QStringLiteral("½"), QStringLiteral("¾")};
    return QString::number(quarters / 4) + fractions[quarters % 4];
}

QString documentedPeriods()
{
    QStringList periods;
    for (const settings::SettingCode code : cycle::kCodes)
        periods << minutes(periodMilliseconds(code));
    const QString last = periods.takeLast();
    return periods.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last + QStringLiteral(" minutes");
}

// Whole seconds as the documents write them: "six", "twenty", "twenty-one".
QString secondsInWords(qint64 milliseconds)
{
    static const char *const ones[] = {"zero",    "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char *const tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    const qint64 seconds = milliseconds / 1000;
    if (milliseconds % 1000 != 0 || seconds >= 100)
        return QStringLiteral("%1 ms, not a number of seconds in words").arg(milliseconds);
    if (seconds < 20)
        return QLatin1StringView(ones[seconds]);
    const QString word = QLatin1StringView(tens[seconds / 10 - 2]);
    return seconds % 10 ? word + u'-' + QLatin1StringView(ones[seconds % 10]) : word;
}

// The notice and the countdown last the same whatever the code.
constexpr cycle::Moments kMoments = cycle::momentsOf(settings::kDefaultCode);

// A document as its reader sees it, its lines run together.
QString readAs(const QString &path, bool manualPage)
{
    return manualPage ? testing::manualPageText(path) : testing::documentText(path);
}

} // namespace

class DocumentedPeriodsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCycleRunsQuarterMinutes()
    {
        QCOMPARE(documentedPeriods(), QStringLiteral("20, 29½, 43¾ or 58 minutes"));
    }

    // Where a document gives the notice's or the countdown's seconds, each
    // time it does (at least once) they are the cycle's.
    void documentStatesTheSeconds_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("manualPage");
        QTest::addColumn<QString>("phrase");  // the number's place as (\\S+)
        QTest::addColumn<QString>("seconds");
        const QString notice = QStringLiteral("for (\\S+) seconds to look away");
        const QString countdown = QStringLiteral("(\\S+)(?: seconds down|-second break)");
        const QString noticeSeconds = secondsInWords(kMoments.breakWindow - kMoments.notice);
        const QString countdownSeconds = secondsInWords(kMoments.farewell - kMoments.breakWindow);
        const struct {
            const char *name;
            const char *path;
            bool manualPage;
        } documents[] = {
            {"README", "README.md", false},
            {"package description", "packaging/description.txt", false},
            {"metainfo", "packaging/org.ardenvue.Ardenvue.metainfo.xml.in", false},
            {"manual page", "packaging/ardenvue.1.in", true},
        };
        for (const auto &document : documents) {
            QTest::addRow("%s: the notice", document.name)
                << document.path << document.manualPage << notice << noticeSeconds;
            QTest::addRow("%s: the countdown", document.name)
                << document.path << document.manualPage << countdown << countdownSeconds;
        }
        QTest::newRow("metainfo's screenshot caption: the countdown")
            << "packaging/CMakeLists.txt" << false << countdown << countdownSeconds;
    }
    void documentStatesTheSeconds()
    {
        QFETCH(QString, document);
        QFETCH(bool, manualPage);
        QFETCH(QString, phrase);
        QFETCH(QString, seconds);
        const QString text = readAs(ARDENVUE_SOURCE_DIR "/" + document, manualPage);
        QVERIFY2(!text.isEmpty(), qPrintable(document + " reads as nothing"));
        const QRegularExpression pattern(phrase, QRegularExpression::CaseInsensitiveOption);
        QStringList said;
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            said << match.captured(1).toLower();
        QVERIFY2(!said.isEmpty(), qPrintable(document + " says nothing like " + phrase));
        for (const QString &word : said)
            QVERIFY2(word == seconds, qPrintable(document + " says " + word + " where the cycle takes " + seconds));
    }

    void documentStatesThePeriods_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("manualPage");
        QTest::newRow("README") << "README.md" << false;
        QTest::newRow("package description") << "packaging/description.txt" << false;
        QTest::newRow("metainfo") << "packaging/org.ardenvue.Ardenvue.metainfo.xml.in" << false;
        QTest::newRow("manual page") << "packaging/ardenvue.1.in" << true;
    }
    void documentStatesThePeriods()
    {
        QFETCH(QString, document);
        QFETCH(bool, manualPage);
        const QString text = readAs(ARDENVUE_SOURCE_DIR "/" + document, manualPage);
        QVERIFY2(!text.isEmpty(), qPrintable(document + " reads as nothing"));
        QVERIFY2(text.contains(documentedPeriods()), qPrintable(document + " does not say " + documentedPeriods()));
    }
};

QTEST_GUILESS_MAIN(DocumentedPeriodsTest)
#include "documented_periods_test.moc"

// The work periods each document states are the ones the cycle runs: the
// windows keep their round captions, the documents tell the exact lengths.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// One work period: the first work stage's fixed wait, then the code's wait
// for each later work stage and for the stage that shows the notice.
int periodMilliseconds(settings::SettingCode code)
{
    int workSteps = 0;
    for (const cycle::Stage &stage : cycle::kStages)
        workSteps += stage.action == cycle::StageAction::WorkStep;
    return cycle::kStages[1].wait + workSteps * cycle::workWait(code);
}

// "29½": minutes, and the quarter that is left as a fraction sign.
QString minutes(int milliseconds)
{
    const int quarters = milliseconds / 15000;
    if (milliseconds % 15000 != 0)
        return QStringLiteral("%1 ms, no quarter of a minute").arg(milliseconds);
    static const QString fractions[] = {QString(), QStringLiteral("¼"), QStringLiteral("½"), QStringLiteral("¾")};
    return QString::number(quarters / 4) + fractions[quarters % 4];
}

QString documentedPeriods()
{
    using settings::SettingCode;
    return QStringLiteral("%1, %2, %3 or %4 minutes")
        .arg(minutes(periodMilliseconds(SettingCode::Minutes20)), minutes(periodMilliseconds(SettingCode::Minutes30)),
             minutes(periodMilliseconds(SettingCode::Minutes45)), minutes(periodMilliseconds(SettingCode::Minutes60)));
}

// A document as its reader sees it, its lines run together.
QString readAs(const QString &path, bool manualPage)
{
    QByteArray text;
    if (manualPage) {
        QProcess man;
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("LC_ALL", "C.UTF-8");
        environment.insert("MANWIDTH", "80");
        man.setProcessEnvironment(environment);
        man.start("man", {"-l", path});
        if (man.waitForFinished(60000) && man.exitStatus() == QProcess::NormalExit && man.exitCode() == 0)
            text = man.readAllStandardOutput();
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
    }
    QString read = QString::fromUtf8(text);
    // A word the formatter hyphenated at a line's end is read whole.
    static const QRegularExpression lineEndHyphen(QStringLiteral("[-\u2010]\n\\s*"));
    if (manualPage)
        read.replace(lineEndHyphen, QString());
    return read.simplified();
}

} // namespace

class DocumentedPeriodsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCycleRunsQuarterMinutes()
    {
        QCOMPARE(documentedPeriods(), QStringLiteral("20, 29½, 43¾ or 58 minutes"));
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

// Every file of the source states its licence and copyright the REUSE way,
// and the package's copyright file (DEP-5) says the same of each.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copyright_file.h"
#include "installed_files.h"

#include <QFile>
#include <QStandardPaths>
#include <map>

using namespace testing;

namespace {

struct Stated {
    QString licence;
    QString copyright;
};

// Built from an empty environment, so the caller's locale and other settings do not reach reuse.
QProcessEnvironment reuseEnvironment()
{
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

// What `reuse spdx` finds of each file, by its path in the source.
std::map<QString, Stated> readSpdx(const QString &document)
{
    std::map<QString, Stated> files;
    QString current;
    bool inCopyright = false;
    for (const QString &line : document.split(u'\n')) {
        if (inCopyright) {
            files[current].copyright += u'\n' + line;
            inCopyright = !line.endsWith("</text>");
        } else if (line.startsWith("FileName: ./")) {
            current = line.mid(QStringLiteral("FileName: ./").size());
            files[current];
        } else if (line.startsWith("LicenseInfoInFile: ") && !current.isEmpty()) {
            const QString licence = line.section(": ", 1);
            // Two lines naming MIT and CC0-1.0 give "MIT AND CC0-1.0".
            files[current].licence += files[current].licence.isEmpty() ? licence : " AND " + licence;
        } else if (line.startsWith("FileCopyrightText: ") && !current.isEmpty()) {
            files[current].copyright = line.section(": ", 1);
            // A value that opens and closes <text> on one line is complete; otherwise the
            // following lines are appended up to the closing tag.
            inCopyright = line.contains("<text>") && !line.endsWith("</text>");
        }
    }
    return files;
}

} // namespace

class LicencesTest : public QObject {
    Q_OBJECT

    std::map<QString, Stated> reuse_;
    CopyrightFile copyright_;

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("reuse").isEmpty())
            QFAIL("reuse is not installed (scripts/setup.sh test installs it)");
        const Run spdx = run({"reuse", "--root", ARDENVUE_SOURCE_DIR, "spdx"}, reuseEnvironment());
        QVERIFY2(spdx.exitCode == 0, qPrintable(spdx.output));
        reuse_ = readSpdx(spdx.output);
        // With an almost empty map the comparison would have few rows and pass without checking
        // much.
        QVERIFY(reuse_.size() > 100);
        // This copy comes from the build tree, which has to exist before the test runs.
        QFile file(ARDENVUE_BUILD_DIR "/packaging/copyright");
        QVERIFY(file.open(QIODevice::ReadOnly));
        copyright_ = readCopyrightFile(QString::fromUtf8(file.readAll()));
        QVERIFY2(copyright_.problems.isEmpty(), qPrintable(copyright_.problems.join(u'\n')));
    }

    void reuseFindsEveryFileLicensed()
    {
        const Run lint = run({"reuse", "--root", ARDENVUE_SOURCE_DIR, "lint"}, reuseEnvironment());
        QVERIFY2(lint.exitCode == 0, qPrintable(lint.output));
    }

    void copyrightFileSaysWhatTheFileSays_data()
    {
        QTest::addColumn<QString>("file");
        // A row for each path lets a failure name its file while the rest still run.
        for (const auto &[file, stated] : reuse_)
            QTest::newRow(qPrintable(file)) << file;
    }
    void copyrightFileSaysWhatTheFileSays()
    {
        QFETCH(QString, file);
        const Stated &stated = reuse_.at(file);
        // DEP-5 names a licence without an SPDX identifier as REUSE does, without its prefix.
        QCOMPARE(copyright_.licenceOf(file), QString(stated.licence).remove("LicenseRef-"));
        const QString holders = copyrightOf(file);
        QVERIFY(!holders.isEmpty());
        // Each line of the field must occur in the file's own statement; trimming drops the indent
        // of continuation lines.
        for (const QString &holder : holders.split(u'\n'))
            QVERIFY2(stated.copyright.contains(holder.trimmed()), qPrintable(holder + " | " + stated.copyright));
    }

private:
    // The Copyright field of the last Files paragraph that matches, as licenceOf decides.
    QString copyrightOf(const QString &file) const
    {
        QString holders;
        for (const CopyrightParagraph &paragraph : copyright_.files) {
            CopyrightFile one;
            one.files = {paragraph};
            if (!one.licenceOf(file).isEmpty())
                holders = paragraph.value("Copyright");
        }
        return holders;
    }
};

QTEST_GUILESS_MAIN(LicencesTest)
#include "licences_test.moc"

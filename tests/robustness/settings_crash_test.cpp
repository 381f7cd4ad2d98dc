// A program killed while it writes the setting, at random moments: the file
// beside it is the old setting or the new one, whole, every time.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"
#include "test_main.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <random>

class SettingsCrashTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void killedWriterLeavesOneWholeCode()
    {
        QVERIFY(folder_.isValid());
        const QString path = folder_.filePath("temp.dat");
        QFile first(path);
        QVERIFY(first.open(QIODevice::WriteOnly));
        QCOMPARE(first.write("1\r\n"), 3);
        first.close();

        const QList<QByteArray> whole = {"1\r\n", "2\r\n", "3\r\n", "4\r\n"};
        std::mt19937 random(8);  // fixed, so that a failing run can be replayed
        std::uniform_int_distribution<int> microseconds(0, 3000);
        for (int kill = 0; kill < 200; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(ARDENVUE_WRITER_LOOP), {folder_.path()});
            QVERIFY(writer.waitForReadyRead(10000));
            QThread::usleep(microseconds(random));
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), "the setting is still there");
            const QByteArray bytes = file.readAll();
            QVERIFY2(whole.contains(bytes), qPrintable(QStringLiteral("kill %1 left \"%2\"")
                                                           .arg(kill)
                                                           .arg(QString::fromLatin1(bytes.toPercentEncoding()))));
        }
    }
};

ARDENVUE_TEST_MAIN(SettingsCrashTest)
#include "settings_crash_test.moc"

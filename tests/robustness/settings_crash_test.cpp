// A program killed while it writes the setting, at random moments: the file
// beside it is the old setting or the new one, whole, every time, also where
// the folder takes no new file and the file is rewritten in place.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"
#include "test_main.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

class SettingsCrashTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void killedWriterLeavesOneWholeCode_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("folder that takes a new file") << false;
        QTest::newRow("folder that takes no new file: rewritten in place") << true;
    }
    void killedWriterLeavesOneWholeCode()
    {
        QFETCH(bool, inPlace);
        QVERIFY(folder_.isValid());
        const QString path = folder_.filePath("temp.dat");
        QFile first(path);
        QVERIFY(first.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(first.write("1\r\n"), 3);
        first.close();
        // The writer may write the file but not the folder. Root may write
        // anything: as root, the writer is another user, who owns the file.
        const QByteArray folder = QFile::encodeName(folder_.path());
        const auto ownFolderAgain = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
        QStringList arguments{folder_.path()};
        if (inPlace && geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
            QVERIFY(::chmod(folder.constData(), 0755) == 0);
            arguments << QString::number(kNobody);
        } else if (inPlace) {
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
        }
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        const ino_t inode = status.st_ino;

        const QList<QByteArray> whole = {"1\r\n", "2\r\n", "3\r\n", "4\r\n"};
        std::mt19937 random(8);  // fixed, so that a failing run can be replayed
        std::uniform_int_distribution<int> microseconds(0, 3000);
        for (int kill = 0; kill < 200; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(ARDENVUE_WRITER_LOOP), arguments);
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
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        QCOMPARE(status.st_ino == inode, inPlace);
    }
};

ARDENVUE_TEST_MAIN(SettingsCrashTest)
#include "settings_crash_test.moc"

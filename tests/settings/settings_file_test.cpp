// The settings file at the byte level, over a real file in a temporary folder.
#include "settings_file.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <sys/stat.h>
#include <thread>

using settings::SettingCode;
using Read = std::optional<SettingCode>;
Q_DECLARE_METATYPE(Read)

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path() const { return settings::settingsFilePath(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        settings::setSettingsDirectory(dir_.path());
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void pathIsBesideTheProgramUnlessMoved()
    {
        settings::setSettingsDirectory(QString());
        QCOMPARE(settings::settingsFilePath(), QCoreApplication::applicationDirPath() + "/temp.dat");
    }

    void readsTheFirstField_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Read>("expected");
        QTest::newRow("written form of each code") << QByteArray("3\r\n") << Read(SettingCode::Minutes45);
        QTest::newRow("digit with no line break") << QByteArray("2") << Read(SettingCode::Minutes30);
        QTest::newRow("comma ends the field") << QByteArray("3,more") << Read(SettingCode::Minutes45);
        QTest::newRow("leading zero is the same number") << QByteArray("02\r\n") << Read(SettingCode::Minutes30);
        QTest::newRow("bare line feed ends the field") << QByteArray("4\nrest") << Read(SettingCode::Minutes60);
        QTest::newRow("blanks around the number") << QByteArray("  1  \r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("quoted field") << QByteArray("\"4\"\r\n") << Read(SettingCode::Minutes60);
        QTest::newRow("decimal form of a code") << QByteArray("3.0") << Read(SettingCode::Minutes45);
        QTest::newRow("zero is no code") << QByteArray("0\r\n") << Read();
        QTest::newRow("five is no code") << QByteArray("5\r\n") << Read();
        QTest::newRow("fraction is no code") << QByteArray("2.5\r\n") << Read();
        QTest::newRow("negative is no code") << QByteArray("-1\r\n") << Read();
        QTest::newRow("empty file reads the default") << QByteArray("") << Read(SettingCode::Minutes20);
        QTest::newRow("empty first field reads the default") << QByteArray(",4\r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("text reads the default") << QByteArray("abc\r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("number then text reads the default") << QByteArray("3x\r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("code line after a binary prefix reads the default")
            << QByteArray(100, '\x01') + "\r\n3\r\n" << Read(SettingCode::Minutes20);
    }
    void readsTheFirstField()
    {
        QFETCH(QByteArray, content);
        QFETCH(Read, expected);
        writeBytes(path(), content);
        QCOMPARE(settings::ReadSettingCode(), expected);
    }

    void unreadableFileReadsTheDefault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file missing reads the default") << "missing";
        QTest::newRow("directory at the file's path reads the default") << "directory";
        QTest::newRow("folder missing reads the default") << "no folder";
    }
    void unreadableFileReadsTheDefault()
    {
        QFETCH(QString, kind);
        if (kind == "directory")
            QVERIFY(QDir().mkpath(path()));
        if (kind == "no folder")
            settings::setSettingsDirectory(dir_.path() + "/not-there");
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes20));
    }

    void largeBinaryFileReadsOnlyItsPrefix()
    {
        // A pipe that never ends: a reader that wanted the whole file would
        // wait for the writer, which only closes once the reader has answered.
        QVERIFY(::mkfifo(path().toLocal8Bit().constData(), 0600) == 0);
        std::atomic<bool> readerDone = false;
        std::atomic<bool> closedEarly = false;
        std::thread writer([&] {
            QFile pipe(path());
            if (!pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            pipe.write(QByteArray(4096, '\xff'));
            for (int i = 0; i < 1000 && !readerDone; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            closedEarly = !readerDone;
        });
        const Read code = settings::ReadSettingCode();
        readerDone = true;
        writer.join();
        QVERIFY2(!closedEarly, "the reader waited for the end of the file");
        QCOMPARE(code, Read(SettingCode::Minutes20));
    }

    void largeFileWithACodeReadsTheCode()
    {
        writeBytes(path(), QByteArray("4\r\n") + QByteArray(8 * 1024 * 1024, '\0'));
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes60));
    }

    void writeLeavesExactlyThreeBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("code 3 over a long file") << QByteArray(100000, 'x') << 3 << QByteArray("\x33\x0d\x0a");
        QTest::newRow("code 1 where no file was") << QByteArray() << 1 << QByteArray("\x31\x0d\x0a");
        QTest::newRow("code 2 over a stored none") << QByteArray("5\r\n") << 2 << QByteArray("\x32\x0d\x0a");
        QTest::newRow("code 4 over a longer line") << QByteArray("1,2,3\r\n4\r\n") << 4 << QByteArray("\x34\x0d\x0a");
    }
    void writeLeavesExactlyThreeBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, code);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            writeBytes(path(), before);
        const settings::WriteResult result = settings::WriteSettingCode(static_cast<SettingCode>(code));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readBytes(path()), after);
        QCOMPARE(settings::ReadSettingCode(), Read(static_cast<SettingCode>(code)));
    }

    void failedWriteSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder that does not exist") << "no folder";
        QTest::newRow("directory at the file's path") << "directory";
    }
    void failedWriteSaysSoAndChangesNothing()
    {
        QFETCH(QString, kind);
        const QString folder = kind == "no folder" ? dir_.path() + "/not-there" : dir_.path();
        settings::setSettingsDirectory(folder);
        if (kind == "directory")
            QVERIFY(QDir().mkpath(path()));

        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes45);
        QVERIFY(!result.ok);
        QCOMPARE(result.path, path());
        QVERIFY(!result.reason.isEmpty());
        if (kind == "directory")
            QVERIFY(QFileInfo(path()).isDir());
        else
            QVERIFY(!QFileInfo::exists(folder));
        // Nothing half written beside it.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 kind == "directory" ? QStringList{"temp.dat"} : QStringList{});
    }
};

ARDENVUE_TEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"

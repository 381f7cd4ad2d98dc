// The settings file at the byte level, over a real file in a temporary folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"
#include "settings_file.h"
#include "run_on_small_disk.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using settings::SettingCode;
using Read = std::optional<SettingCode>;
// QFETCH and addColumn carry values in a QVariant, so the optional has to be a known metatype
// before a test table can have a column of it.
Q_DECLARE_METATYPE(Read)

namespace {

// The number after the last code: a number, but no code.
const QByteArray kPastTheLastCode = QByteArray::number(qsizetype(settings::kCodes.size()) + 1);

// Counts the bytes this process reads from any file, from its construction on.
class BytesRead {
public:
    BytesRead()
    {
        // The kernel writes the count into the text before this read is added to it, so the look's
        // own bytes are added here. If the text says 1000 and is 110 bytes long, start_ is 1110,
        // and a later look that finds 1110 means nothing was read in between.
        const auto [count, ownRead] = look();
        start_ = count + ownRead;
    }
    // The bytes of this look itself count from then on.
    qint64 since() const { return look().first - start_; }

private:
    // The count before this look, and what the look itself read.
    static std::pair<qint64, qint64> look()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        // Unbuffered, so that QFile does not read ahead on its own account and text.size() stays
        // the measure of what the look cost.
        if (!io.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return {-1, 0};
        const QByteArray text = io.readAll();
        for (const QByteArray &line : text.split('\n')) {
            // rchar counts what read calls return to the whole process, whether it came from the
            // disk, the page cache or a device. A read in another thread would therefore count as
            // well.
            if (line.startsWith("rchar:"))
                return {line.mid(6).trimmed().toLongLong(), text.size()};
        }
        return {-1, 0};
    }
    qint64 start_ = 0;
};

// Frees a reader that waits in vain for a writer at a named pipe: if the
// reader is not done within seconds, a writer comes and goes.
class PipeRescue {
public:
    // The thread gets its own copy of the name, as it runs beside the caller. finish() has to be
    // called before the object goes away: destroying a std::thread that was not joined ends the
    // process.
    explicit PipeRescue(const QString &pipe)
        : thread_([this, name = pipe.toLocal8Bit()] {
              std::unique_lock lock(mutex_);
              // The predicate is checked before the first wait and after each wake-up, so a
              // finish() that came first is not missed and a spurious wake-up does not count as
              // done. Only a timeout with done_ still false goes on to the pipe.
              if (done_changed_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; }))
                  return;
              // With O_NONBLOCK, opening a pipe for writing fails at once when nobody has it open
              // for reading, so a descriptor here means that a reader was there. Opening lets a
              // reader stuck in open() go on, and closing gives it the end of the file.
              if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                  rescued_ = true;
                  ::close(fd);
              }
          })
    {
    }
    // Whether the reader had to be freed.
    bool finish()
    {
        {
            // done_ changes under the mutex, so the change cannot fall between the waiting
            // thread's check and its going to sleep.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        // The join comes before rescued_ is read: after it the thread can no longer change the
        // flag.
        thread_.join();
        return rescued_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    bool rescued_ = false;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the mutex, the condition and both flags, which must exist by then.
    std::thread thread_;
};

// What a listing shows of an entry, without following a symlink.
struct Entry {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;  // what a device node stands for
    QString linkTarget;
    // Comparing the inode too tells a thing left alone from one replaced by another of the same
    // kind and mode.
    bool operator==(const Entry &) const = default;
};

Entry entryAt(const QString &path)
{
    struct stat status {};
    // A path with nothing at it gives an Entry of zeros, which equals no existing entry, since a
    // real mode is never 0.
    if (::lstat(path.toLocal8Bit().constData(), &status) != 0)
        return {};
    return {status.st_mode, status.st_ino, status.st_rdev, QFileInfo(path).symLinkTarget()};
}

// Every entry in the folder as a listing shows it, with a regular file's bytes.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    // System brings in pipes, sockets, devices and dangling links, and Hidden brings in dot files,
    // so a leftover of a save shows whatever its name. The list comes sorted by name, which lets
    // two snapshots be compared as they are.
    for (const QString &name : QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden)) {
        const QString path = folder + "/" + name;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        // Only a regular file is opened: reading a pipe could wait for a writer, and a link's
        // target is not part of this folder.
        const QByteArray bytes = S_ISREG(status.st_mode) ? readBytes(path) : QByteArray();
        // Percent encoding makes each byte visible in a failure message: 2 CR LF shows as 2%0D%0A.
        // The bytes go in with the last arg() call, so a percent sign in them is not taken for a
        // place marker by a later one.
        entries << QStringLiteral("%1 mode %2 owner %3 inode %4 -> %5: %6")
                       .arg(name)
                       .arg(status.st_mode, 0, 8)
                       .arg(status.st_uid)
                       .arg(status.st_ino)
                       .arg(QFileInfo(path).symLinkTarget(), QString::fromLatin1(bytes.toPercentEncoding()));
    }
    return entries;
}

// Serves as user id and group id alike in the chown calls. It needs no account on the machine,
// since userName() falls back to the number.
constexpr uid_t kNobody = 65534;

QString userName(uid_t user)
{
    // getpwuid gives null for an id without an account; the number then stands in for the name.
    const passwd *account = getpwuid(user);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(user);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool makeSocket(const QString &path)
{
    // Binding is what makes the entry in the file system. It stays there after the descriptor is
    // closed, so the test finds a socket that nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // A name as long as sun_path is refused too, which keeps a zero byte after the longest name
    // accepted. The address was zeroed above, so the copy needs no terminator of its own.
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// Each test points the program at a folder, puts bytes or some other entry at the file's path,
// calls ReadSettingCode() or WriteSettingCode(), and then looks at the file system itself. What
// the calls report is thus checked against what really lies on the disk.
class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Asked anew at each call, so it follows setSettingsDirectory() when a test moves the folder
    // midway.
    QString path() const { return settings::settingsFilePath(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no row sees the files or
    // the settings directory of the one before.
    void init()
    {
        // When smallDisk() names a folder, the settings go there and dir_ is not touched. Nothing
        // is cleared in that case.
        if (!testing::smallDisk().isEmpty()) {
            settings::setSettingsDirectory(testing::smallDisk());
            return;
        }
        QVERIFY(dir_.isValid());
        settings::setSettingsDirectory(dir_.path());
        // The folder itself is removed and made again, not just emptied, so a mode that an earlier
        // row gave it, such as 01777, is gone as well.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void pathIsBesideTheProgramUnlessMoved()
    {
        // An empty string takes back the move that init() made. The next init() sets a folder
        // again, so the change does not outlive this test.
        settings::setSettingsDirectory(QString());
        QCOMPARE(settings::settingsFilePath(), QCoreApplication::applicationDirPath() + "/temp.dat");
    }

    void readsTheFirstField_data()
    {
        // Three outcomes are told apart: a code gives its setting, a number that is no code gives
        // an empty Read, and anything that is not a number gives the default, Minutes20.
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
        QTest::newRow("one past the last code is no code") << kPastTheLastCode + "\r\n" << Read();
        QTest::newRow("fraction is no code") << QByteArray("2.5\r\n") << Read();
        QTest::newRow("negative is no code") << QByteArray("-1\r\n") << Read();
        QTest::newRow("empty file reads the default") << QByteArray("") << Read(SettingCode::Minutes20);
        QTest::newRow("empty first field reads the default") << QByteArray(",4\r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("text reads the default") << QByteArray("abc\r\n") << Read(SettingCode::Minutes20);
        QTest::newRow("number then text reads the default") << QByteArray("3x\r\n") << Read(SettingCode::Minutes20);
        // The field ends at the first line break, so the 3 on the second line is never considered.
        QTest::newRow("code line after a binary prefix reads the default")
            << QByteArray(100, '\x01') + "\r\n3\r\n" << Read(SettingCode::Minutes20);

        // Blanks and leading zeros count for nothing, however many there are.
        QTest::newRow("70 zeros then one past the last code is no code")
            << QByteArray(70, '0') + kPastTheLastCode + "\r\n" << Read();
        // 71 digits, yet only the 2 counts, so the limit on characters that count is not reached.
        QTest::newRow("70 zeros then 2 reads 2") << QByteArray(70, '0') + "2\r\n" << Read(SettingCode::Minutes30);
        QTest::newRow("70 zeros alone are zero, no code") << QByteArray(70, '0') << Read();
        QTest::newRow("70 zeros then a fraction is no code") << QByteArray(70, '0') + ".5" << Read();
        QTest::newRow("70 zeros then text reads the default") << QByteArray(70, '0') + "x\r\n"
                                                              << Read(SettingCode::Minutes20);
        QTest::newRow("sign and 70 zeros before 1 is a negative number, no code")
            << "-" + QByteArray(70, '0') + "1" << Read();
        QTest::newRow("blanks and zeros inside quotes") << QByteArray(100, ' ') + "\"" + QByteArray(100, ' ')
                                                              + QByteArray(100, '0') + "4" + QByteArray(100, ' ')
                                                              + "\"\r\n"
                                                       << Read(SettingCode::Minutes60);
        QTest::newRow("200 blanks after the code") << "1" + QByteArray(200, ' ') + "\r\n"
                                                   << Read(SettingCode::Minutes20);
        QTest::newRow("200 blanks between code and text read the default")
            << "3" + QByteArray(200, '\t') + "x" << Read(SettingCode::Minutes20);
        // Zeros after the point are not leading zeros: 2, the point and 70 zeros make 72
        // characters that count, more than the 64 that are read.
        QTest::newRow("zeros after the decimal point count") << "2." + QByteArray(70, '0') + "\r\n"
                                                             << Read(SettingCode::Minutes20);
        // The 4, the point and 62 zeros make exactly 64. The next row has one zero more, makes 65
        // and falls back to the default.
        QTest::newRow("64 characters that count are read") << "4." + QByteArray(62, '0') << Read(SettingCode::Minutes60);
        QTest::newRow("65 characters that count read the default") << "4." + QByteArray(63, '0')
                                                                   << Read(SettingCode::Minutes20);
        // The blanks and the digit fill the limit exactly and the file ends there, so the field is
        // known to be complete.
        QTest::newRow("code ending the file at the read limit")
            << QByteArray(settings::kReadLimit - 1, ' ') + "4" << Read(SettingCode::Minutes60);
        // Within the limit there are only blanks here; the digit is the first byte beyond it.
        QTest::newRow("code one byte past the read limit reads the default")
            << QByteArray(settings::kReadLimit, ' ') + "4" << Read(SettingCode::Minutes20);
        // The 3 is the last byte within the limit and the file goes on, so the field may go on
        // too. It is not taken for a 3, unlike the 4 two rows up, where the file ends at the same
        // place.
        QTest::newRow("line break one byte past the read limit reads the default")
            << QByteArray(settings::kReadLimit - 1, '0') + "3\r\n" << Read(SettingCode::Minutes20);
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
        // The folder is never made, so the path has no parent to look in.
        if (kind == "no folder")
            settings::setSettingsDirectory(dir_.path() + "/not-there");
        // None of the three gives an empty Read: that is kept for a file that was read and holds a
        // number that is no code.
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes20));
    }

    // Whatever stands at the path that is not a regular file: the read says
    // unreadable at once and reads nothing from it, the save fails, and the
    // thing itself is left as it was.
    void notARegularFileIsNeitherReadNorReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe without a writer") << "pipe";
        QTest::newRow("symlink to a named pipe") << "symlink to pipe";
        QTest::newRow("socket") << "socket";
        QTest::newRow("device node") << "device";
        QTest::newRow("symlink to a device node") << "symlink to device";
        QTest::newRow("symlink to a folder") << "symlink to folder";
    }
    void notARegularFileIsNeitherReadNorReplaced()
    {
        QFETCH(QString, kind);
        // The last word of the kind says what is made: for "symlink to pipe" the pipe is named
        // "pipe" in the same folder and the link to it stands at the settings path. Without a
        // link, the thing itself is made at that path.
        const QString other = dir_.filePath(kind.section(' ', -1));
        const QString made = kind.startsWith("symlink") ? other : path();
        if (kind.endsWith("pipe")) {
            QVERIFY(::mkfifo(made.toLocal8Bit().constData(), 0600) == 0);
        } else if (kind == "socket") {
            QVERIFY(makeSocket(made));
        } else if (kind.endsWith("device")) {
            // The zero device: a read from it would show in the bytes read.
            if (::mknod(made.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                QSKIP("making a device node is not permitted here");
        } else {
            QVERIFY(QDir().mkpath(made));
        }
        if (kind.startsWith("symlink"))
            QVERIFY(QFile::link(other, path()));
        // Taken for the entry at the path and for the thing made. Without a symlink these are the
        // same entry.
        const Entry before = entryAt(path());
        const Entry madeBefore = entryAt(made);
        const QStringList listing = QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);

        // The order matters. The rescue starts before the read that might block, the counter
        // starts last so that it covers the read alone, and since() is taken before finish(). No
        // check that could return early stands before finish(), which joins the thread.
        PipeRescue rescue(path());
        const BytesRead counter;
        const Read code = settings::ReadSettingCode();
        const qint64 bytesRead = counter.since();
        // Checked first, because a read that had to be freed would make the values below
        // meaningless.
        QVERIFY2(!rescue.finish(), "the read waited for a writer");
        QCOMPARE(code, Read(SettingCode::Minutes20));
        QCOMPARE(bytesRead, 0);

        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes45);
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.contains("not a regular file"), qPrintable(result.reason));
        // The same inode, mode and link target show that the entry was not swapped for a new file
        // by a rename.
        QVERIFY(entryAt(path()) == before);
        QVERIFY(entryAt(made) == madeBefore);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System), listing);
    }

    void symlinkToARegularFileIsReadAndWrittenThrough()
    {
        // The target lies in another folder, so a save that writes beside the link and one that
        // writes beside the target can be told apart.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath("setting");
        writeBytes(target, "2\r\n");
        QVERIFY(QFile::link(target, path()));
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes30));

        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes60);
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readBytes(target), QByteArray("4\r\n"));
        // A save that renamed a new file onto the path would have turned the link into a regular
        // file.
        QCOMPARE(QFileInfo(path()).symLinkTarget(), target);
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes60));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"setting"});
    }

    void hugeFileCostsOnlyItsPrefix_data()
    {
        QTest::addColumn<QByteArray>("start");  // then zeros to a gibibyte, without taking the disk
        QTest::newRow("binary file") << QByteArray(4096, '\xff');
        QTest::newRow("blanks, then zeros all the way") << QByteArray(100, ' ');
        QTest::newRow("a field that never ends") << QByteArray("4");
    }
    void hugeFileCostsOnlyItsPrefix()
    {
        QFETCH(QByteArray, start);
        writeBytes(path(), start);
        // Lengthening by truncate leaves a hole that reads as zero bytes. These are neither blanks
        // nor the digit 0 and end no field, so the row that starts with 4 has a field running to
        // the end of the file.
        QVERIFY(::truncate(path().toLocal8Bit().constData(), qint64(1) << 30) == 0);
        const BytesRead counter;
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes20));
        // One byte more than the limit is allowed, as a reader needs it to tell a file that ends
        // at the limit from one that goes on.
        QVERIFY2(counter.since() <= settings::kReadLimit + 1, qPrintable(QString::number(counter.since())));
    }

    void largeFileWithACodeReadsTheCode()
    {
        // The line break ends the field at once, so the eight mebibytes behind it do not matter.
        // In the test above, a 4 without a line break gives the default.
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
        // A null array means that there was no file, which is not the same as an empty one; only
        // that row skips the write.
        if (!before.isNull())
            writeBytes(path(), before);
        const settings::WriteResult result = settings::WriteSettingCode(static_cast<SettingCode>(code));
        QVERIFY2(result.ok, qPrintable(result.reason));
        // All the bytes are compared, so a tail left over from the 100000 bytes of the first row
        // would show.
        QCOMPARE(readBytes(path()), after);
        QCOMPARE(settings::ReadSettingCode(), Read(static_cast<SettingCode>(code)));
    }

    void failedWriteSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // {dir}: the test's folder
        QTest::newRow("folder that does not exist") << "no folder" << "The folder {dir}/not-there does not exist.";
        QTest::newRow("directory at the file's path") << "directory" << "It is a folder, not a regular file.";
        QTest::newRow("dangling link into a missing folder names the link's target")
            << "dangling link" << "It is a link to {dir}/not-there/temp.dat, but the folder {dir}/not-there does not exist.";
    }
    void failedWriteSaysSoAndChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString folder = kind == "no folder" ? dir_.path() + "/not-there" : dir_.path();
        settings::setSettingsDirectory(folder);
        if (kind == "directory")
            QVERIFY(QDir().mkpath(path()));
        if (kind == "dangling link")
            QVERIFY(QFile::link(dir_.path() + "/not-there/temp.dat", path()));
        // Taken of dir_, not of the settings folder, because in one row that folder does not exist
        // and must not come into being.
        const QStringList before = snapshot(dir_.path());

        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes45);
        QVERIFY(!result.ok);
        // The result names the path the program was given, even where the reason speaks of a
        // link's target.
        QCOMPARE(result.path, path());
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(result.reason, reason.replace("{dir}", QDir::toNativeSeparators(dir_.path())));
        if (kind == "directory")
            QVERIFY(QFileInfo(path()).isDir());
        else if (kind == "no folder")
            QVERIFY(!QFileInfo::exists(folder));
        // Nothing half written beside it.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
                 kind == "no folder" ? QStringList{} : QStringList{"temp.dat"});
        // Beyond the names, this compares modes, owners, inodes, link targets and file contents.
        QCOMPARE(snapshot(dir_.path()), before);
    }

    // A save that cannot be whole does not happen: the old bytes stay, nothing
    // is left beside them, and the reason is the system's own.
    void fullOrReadOnlyDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk keeps 2 CR LF and says no space is left") << "full" << ENOSPC;
        // The system reports missing inodes with the same error as missing space, so both rows
        // expect the same text.
        QTest::newRow("no inode left keeps 2 CR LF and says no space is left") << "no inode left" << ENOSPC;
        QTest::newRow("read-only file system keeps 2 CR LF and says so") << "read-only" << EROFS;
    }
    void fullOrReadOnlyDiskKeepsTheOldFile()
    {
        QFETCH(QString, disk);
        QFETCH(int, error);
        // When this is false the row ends here without checking anything; the steps below would
        // use up or lock the disk they run on.
        if (!testing::onSmallDisk())
            return;
        // The old file has to be there before the disk is filled or made read-only, since it could
        // not be written afterwards.
        writeBytes(path(), "2\r\n");
        if (disk == "full")
            QVERIFY(testing::fillSmallDisk());
        else if (disk == "no inode left")
            QVERIFY(testing::useUpSmallDiskInodes());
        else
            QVERIFY(testing::makeSmallDiskReadOnly());
        // Taken after the disk was prepared, so whatever the preparation put in the folder counts
        // as being there before.
        const QStringList before = snapshot(settings::settingsDirectory());

        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes60);
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, systemReason(error));
        QCOMPARE(readBytes(path()), QByteArray("2\r\n"));
        QCOMPARE(snapshot(settings::settingsDirectory()), before);
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes30));
    }

    // What another user put at the path, or a link of the user's leads to,
    // is neither read nor written, and nothing a link of theirs points at is
    // touched: reads give the default, a save says whose it is.
    void anotherUsersFileOrLinkIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("reason");  // {other}: the other user's name
        const QString ownsFile = "Another user ({other}) owns it.";
        const QString ownsLink = "It is a link that another user ({other}) owns, so it is not followed.";
        QTest::newRow("another user's temp.dat reads the default and is not replaced")
            << "their file" << 0755 << ownsFile;
        QTest::newRow("another user's link to the user's notes is not followed")
            << "their link to my notes" << 0755 << ownsLink;
        QTest::newRow("another user's link in a folder anyone may write is not followed")
            << "their link to my notes" << 01777 << ownsLink;
        QTest::newRow("another user's dangling link makes no file where it points")
            << "their dangling link" << 01777 << ownsLink;
        QTest::newRow("the user's own link to another user's file is not followed into it")
            << "my link to their file" << 0755 << ownsFile;
    }
    void anotherUsersFileOrLinkIsNeitherReadNorWritten()
    {
        QFETCH(QString, layout);
        QFETCH(int, folderMode);
        QFETCH(QString, reason);
        // Giving a file to another user takes root. Root may also read files whatever their mode,
        // so a refusal below comes from who owns the file, not from its permissions.
        if (geteuid() != 0)
            QSKIP("another user's files and links need root to make them");
        // The user's own files elsewhere; the notes would read as 45 Minutes.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString notes = home.filePath("notes.txt");
        writeBytes(notes, "3\r\n");
        const QByteArray file = QFile::encodeName(path());
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), mode_t(folderMode)) == 0);
        if (layout == "their file") {
            writeBytes(path(), "4\r\n");
            QVERIFY(::chown(file.constData(), kNobody, kNobody) == 0);
        } else if (layout == "my link to their file") {
            const QString theirs = dir_.filePath("theirs");
            writeBytes(theirs, "4\r\n");
            QVERIFY(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody) == 0);
            QVERIFY(QFile::link(theirs, path()));
        } else {
            // The dangling link points at a name in home that does not exist; a save that followed
            // it would create that file, and the snapshot of home would show it.
            QVERIFY(QFile::link(layout == "their dangling link" ? home.filePath("made-by-a-save") : notes, path()));
            // lchown changes the link itself; chown would follow it and give away the notes, or
            // fail on the dangling link.
            QVERIFY(::lchown(file.constData(), kNobody, kNobody) == 0);
        }
        const QStringList folderBefore = snapshot(dir_.path());
        const QStringList homeBefore = snapshot(home.path());

        // Their files hold 4 and the notes hold 3, so a read that went through would give
        // Minutes60 or Minutes45, never the default.
        QCOMPARE(settings::ReadSettingCode(), Read(SettingCode::Minutes20));
        const settings::WriteResult result = settings::WriteSettingCode(SettingCode::Minutes60);
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, reason.replace("{other}", userName(kNobody)));
        QCOMPARE(snapshot(dir_.path()), folderBefore);
        QCOMPARE(snapshot(home.path()), homeBefore);
    }

    // Where the folder takes no new file, the file is rewritten in place: a
    // reader looking all the while never finds it empty, nor without a code.
    void folderThatTakesNoNewFileIsRewrittenInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("over a stored code") << QByteArray("2\r\n");
        QTest::newRow("over a longer file") << QByteArray("1,2,3\r\n4\r\n");
    }
    void folderThatTakesNoNewFileIsRewrittenInPlace()
    {
        QFETCH(QByteArray, before);
        writeBytes(path(), before);
        const QByteArray folder = QFile::encodeName(dir_.path());
        // Runs on an early return as well. Without write permission on the folder, a user other
        // than root could not clear it for the next row.
        const auto ownFolderAgain = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
        // The saver may write the file but not the folder. Root may write
        // anything: as root, the saver is another user, who owns the file.
        QStringList arguments{dir_.path(), QStringLiteral("300")};
        // As root, the folder stays root's with mode 0755: the other user may enter it and write
        // the file it owns, but can make no new entry. Otherwise mode 0555 does the same to the
        // user's own folder.
        if (geteuid() == 0) {
            QVERIFY(::chown(QFile::encodeName(path()).constData(), kNobody, kNobody) == 0);
            QVERIFY(::chmod(folder.constData(), 0755) == 0);
            arguments << QString::number(kNobody);
        } else {
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
        }
        // Writing in place keeps the inode; replacing the file by a rename would give it another.
        const ino_t inode = entryAt(path()).inode;
        const QStringList listing = QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        // The codes a reader may meet: that of the old bytes and those from Minutes30 to
        // Minutes60. In the first row Minutes20 is not among them, so a half-written file that
        // reads as the default is counted as a failure.
        const QList<Read> codes{settings::parseSettingCode(before, true), Read(SettingCode::Minutes30),
                                Read(SettingCode::Minutes45), Read(SettingCode::Minutes60)};

        std::atomic<bool> done{false};
        std::atomic<int> reads{0}, empty{0}, noCode{0};
        std::thread reader([&] {
            while (!done) {
                const QByteArray bytes = readBytes(path());
                ++reads;
                // Counted apart from the codes, since an empty file parses as the default and
                // could pass for a code in the second row.
                if (bytes.isEmpty())
                    ++empty;
                else if (!codes.contains(settings::parseSettingCode(bytes, true)))
                    ++noCode;
            }
        });
        QProcess writer;
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(QStringLiteral(ARDENVUE_SETTINGS_WRITER), arguments);
        const bool finished = writer.waitForFinished(60000);
        // No check is made yet: a return here would destroy the reader thread while it runs and
        // end the process. The writer is stopped and waited for, then the reader is told to stop
        // and joined, and only then do the checks begin.
        if (!finished) {
            writer.kill();
            writer.waitForFinished();
        }
        done = true;
        reader.join();

        QVERIFY(finished);
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
                 writer.readAll().constData());
        // Without a single read, the zero counts below would prove nothing.
        QVERIFY(reads > 0);
        QVERIFY2(empty == 0, qPrintable(QStringLiteral("empty in %1 of %2 reads").arg(empty).arg(reads)));
        QVERIFY2(noCode == 0, qPrintable(QStringLiteral("no code in %1 of %2 reads").arg(noCode).arg(reads)));
        // The last of the 300 saves was code 4, written over the same file.
        QCOMPARE(readBytes(path()), QByteArray("4\r\n"));
        QCOMPARE(entryAt(path()).inode, inode);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), listing);
    }
};

// The include after this is needed because a class with Q_OBJECT is declared in a source file
// rather than a header; without it the class's meta-object code would be missing at link time.
ARDENVUE_TEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"

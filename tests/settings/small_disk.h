#pragma once
// Cases on a small file system of their own. The case runs again, alone, in
// a process over one (small_disk.cpp) and is judged there; this run takes on
// that verdict. There the disk can be filled or made read-only.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing {

// 64 KiB and 64 inodes: filled in a moment.
inline constexpr char kSmallDiskOptions[] = "size=64k,nr_inodes=64,mode=0755";

// The folder the small disk is mounted at, in the run over it; else empty.
inline QString smallDisk()
{
    return qEnvironmentVariable("ARDENVUE_SMALL_DISK");
}

// True in the run over the small disk. Otherwise runs the current row there
// and returns false, its verdict (passed, failed or skipped) made this run's.
inline bool onSmallDisk()
{
    if (!smallDisk().isEmpty())
        return true;
    QTemporaryDir mountPoint;
    if (!mountPoint.isValid()) {
        QTest::qFail("no folder to mount the small disk at", __FILE__, __LINE__);
        return false;
    }
    QProcessEnvironment environment;
    for (const char *name : {"PATH", "HOME", "TMPDIR", "XDG_RUNTIME_DIR", "LANG", "LC_ALL", "LC_MESSAGES"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(name, qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString function = QString::fromUtf8(QTest::currentTestFunction());
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(ARDENVUE_SMALL_DISK_RUNNER),
              {mountPoint.path(), kSmallDiskOptions, QCoreApplication::applicationFilePath(), function + ':' + row});
    if (!run.waitForFinished(90000)) {
        run.kill();
        run.waitForFinished();
        QTest::qFail("the run over the small disk did not end", __FILE__, __LINE__);
        return false;
    }
    const QString said = QString::fromLocal8Bit(run.readAll()).trimmed();
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 77 && said.startsWith("small_disk:")) {
        QTest::qSkip(qPrintable("needs a small file system of its own, not to be had here: " + said), __FILE__,
                     __LINE__);
        return false;
    }
    const bool passed = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
        && said.contains(QStringLiteral("::%1(%2)").arg(function, row)) && said.contains("PASS   : ");
    if (!passed) {
        QTest::qFail(qPrintable("over the small disk:\n" + said), __FILE__, __LINE__);
        return false;
    }
    if (said.contains("SKIP   : "))
        QTest::qSkip(qPrintable("over the small disk:\n" + said), __FILE__, __LINE__);
    return false;
}

// Fills the small disk's data blocks, up to the last byte that fits.
inline bool fillSmallDisk()
{
    const int fd = ::open(QFile::encodeName(smallDisk() + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char zeros[4096] = {};
    for (size_t chunk = sizeof zeros; chunk > 0;) {
        if (::write(fd, zeros, chunk) < 0)
            chunk = errno == ENOSPC ? chunk / 2 : 0;
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Takes every inode the small disk has left.
inline bool useUpSmallDiskInodes()
{
    for (int count = 0;; ++count) {
        const QByteArray name = QFile::encodeName(smallDisk() + "/inode-" + QString::number(count));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == ENOSPC;
        ::close(fd);
    }
}

inline bool makeSmallDiskReadOnly()
{
    return ::mount(nullptr, QFile::encodeName(smallDisk()).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
        == 0;
}

} // namespace testing

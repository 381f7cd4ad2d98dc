#pragma once
// Cases on a small file system of their own. The case runs again, alone, in
// a process over one (small_disk.cpp) and is judged there; this run takes on
// that verdict. There the disk can be filled or made read-only (small_disk.h).
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "small_disk.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace testing {

// 64 KiB and 64 inodes: filled in a moment.
inline constexpr char kSmallDiskOptions[] = "size=64k,nr_inodes=64,mode=0755";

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

} // namespace testing

#pragma once
// A small file system of a case's own, in the run over it that
// run_on_small_disk.h starts: where it is, and how to fill it or make it
// read-only.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing {

// The folder the small disk is mounted at, in the run over it; else empty.
inline QString smallDisk()
{
    return qEnvironmentVariable("ARDENVUE_SMALL_DISK");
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

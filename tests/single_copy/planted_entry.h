#pragma once
// What a crash, a mistake or a prank can leave where the running copy keeps
// its files, made in a test's own folder.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// The kinds plantEntry knows.
inline QStringList plantableKinds()
{
    return {"pipe",          "garbage", "empty file", "names a live process", "folder", "folder with files",
            "dangling link", "device",  "dead socket"};
}

// Whether this kind can be made here: a device node needs root.
inline bool canPlant(const QString &kind)
{
    return kind != "device" || geteuid() == 0;
}

// Replaces whatever stands at the path with an entry of this kind.
inline bool plantEntry(const QString &path, const QString &kind)
{
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        unlink(name.constData());
    if (kind == "pipe")
        return mkfifo(name.constData(), 0600) == 0;
    if (kind == "garbage" || kind == "empty file" || kind == "names a live process") {
        QFile file(path);
        // The last: this very process, as a lock file that trusts process ids would name it.
        const QByteArray self = QByteArray::number(getpid()) + "\nardenvue\n" + qgetenv("HOSTNAME") + "\n";
        const QByteArray bytes = kind == "garbage" ? QByteArray("\x7f" "ELF\x02\x01 not a lock\n\xff\xfe", 20)
            : kind == "empty file"                 ? QByteArray()
                                                   : self;
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    if (kind == "folder")
        return mkdir(name.constData(), 0700) == 0;
    if (kind == "folder with files") {
        QFile file(path + "/inside/file");
        return QDir().mkpath(path + "/inside") && file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1
            && mkfifo(QFile::encodeName(path + "/pipe").constData(), 0600) == 0;
    }
    if (kind == "dangling link")
        return symlink(QFile::encodeName(path + ".nowhere/at/all").constData(), name.constData()) == 0;
    if (kind == "device")  // the same device as /dev/null, here
        return mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == "dead socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            close(fd);
        return bound;
    }
    return false;
}

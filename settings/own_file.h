#pragma once
// The settings file as the user's own. It is reached only through links the
// user owns, used only when it is a regular file the user owns, and replaced
// whole or not at all. Every step after the path is found works from an open
// folder and a name in it, so nothing changed at the path meanwhile can send
// a read or a write anywhere else.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace settings {

// The start of the user's own regular file at the path, or why it is not
// read (nothing there, another user's file or link, a folder, pipe or
// device, an error). The open never waits, and never opens a device.
struct FileStart {
    QByteArray bytes;  // at most the size asked for; fewer only where the file ends
    QString problem;   // empty when read
};
FileStart readOwnFileStart(const QString &path, qint64 size);

// Puts `bytes` in place of the file's content, or makes the file. They are
// to be one short line that ends its own field: where the folder takes no
// new file, they are written over the old content before it is cut. Empty
// when done; otherwise why not, for the user, and the old file is as it was.
QString replaceOwnFile(const QString &path, QByteArrayView bytes);

} // namespace settings

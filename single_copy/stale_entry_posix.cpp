// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stale_entry.h"

#include "log.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace single_copy {

bool removeEntry(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    // A symbolic link is judged as itself, so it is unlinked and its target left alone. A name
    // already gone counts as cleared, whether it went before this look or just before the unlink.
    if (lstat(name.constData(), &entry) != 0)
        return errno == ENOENT;
    qCDebug(lcSingleCopy) << "removing a stale entry:" << path;
    if (S_ISDIR(entry.st_mode))
        return QDir(path).removeRecursively();
    return unlink(name.constData()) == 0 || errno == ENOENT;
}

} // namespace single_copy

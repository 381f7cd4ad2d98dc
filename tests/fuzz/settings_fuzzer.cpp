// libFuzzer target for the settings reader: any bytes, of any length, as the
// settings file. It must never crash, never hang, and never read beyond its
// bounded prefix; reading the file must give what parsing its prefix gives;
// blanks and leading zeros must change nothing; and a short first field must
// read as the plain rule says: trimmed, unquoted, converted, compared.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include <QByteArray>
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes this process had read before this call (rchar of /proc/self/io);
// `ownRead` gets what the call itself read, which counts from then on.
long long bytesRead(long long &ownRead)
{
    const int fd = open("/proc/self/io", O_RDONLY);
    char text[512] = {};
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    long long total = 0;
    std::sscanf(text, "rchar: %lld", &total);
    ownRead = length > 0 ? length : 0;
    return total;
}

void writeFile(const QString &path, const char *data, size_t size)
{
    const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    close(fd);
}

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Writes the bytes as the settings file and reads it as the program does.
void readBackAgrees(const QByteArray &bytes)
{
    writeFile(settings::settingsFilePath(), bytes.constData(), size_t(bytes.size()));
    long long ownRead = 0;
    const long long before = bytesRead(ownRead) + ownRead;
    const auto read = settings::ReadSettingCode();
    const long long readBytes = bytesRead(ownRead) - before;
    if (readBytes > settings::kReadLimit + 1) {
        std::fprintf(stderr, "read %lld bytes of the file\n", readBytes);
        std::abort();
    }
    const bool whole = bytes.size() <= settings::kReadLimit;
    if (read != settings::parseSettingCode(bytes.left(settings::kReadLimit), whole))
        fail("reading the file and parsing its prefix disagree");
}

// The rule without bounds, for a first field short enough that none applies.
std::optional<settings::SettingCode> plainRule(QByteArray field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2).trimmed();
    bool isNumber = false;
    const double value = field.toDouble(&isNumber);
    if (!isNumber)
        return settings::kDefaultCode;
    for (const settings::SettingCode code : settings::kCodes) {
        if (value == settings::number(code))
            return code;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const QString folder = QDir::tempPath() + QStringLiteral("/ardenvue-fuzz-%1").arg(getpid());
    QDir().mkpath(folder);
    settings::setSettingsDirectory(folder);
    std::atexit([] { QDir(folder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes themselves, not a copy: AddressSanitizer stops any read past them.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto parsed = settings::parseSettingCode(bytes, true);
    settings::parseSettingCode(bytes, false);

    qsizetype fieldEnd = 0;
    while (fieldEnd < bytes.size() && !QByteArrayView(",\r\n").contains(bytes[fieldEnd]))
        ++fieldEnd;
    if (fieldEnd <= settings::kFieldLimit && parsed != plainRule(bytes.left(fieldEnd)))
        fail("a short field reads otherwise than the plain rule says");
    if (settings::parseSettingCode(QByteArray(100, ' ') + bytes, true) != parsed)
        fail("blanks before the field changed it");
    if (!bytes.isEmpty() && bytes[0] >= '0' && bytes[0] <= '9'
        && settings::parseSettingCode(QByteArray(100, '0') + bytes, true) != parsed)
        fail("zeros before a number changed it");

    readBackAgrees(bytes);
    // The same bytes with the read limit falling inside them.
    readBackAgrees(QByteArray(settings::kReadLimit + 1 - std::min<qsizetype>(bytes.size(), settings::kReadLimit), ' ')
                   + bytes);
    return 0;
}

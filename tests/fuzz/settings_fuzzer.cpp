// libFuzzer target for the settings reader: any bytes, of any length, as the
// settings file. It must never crash, never hang, and never read beyond its
// bounded prefix; and reading the file must give what parsing its prefix gives.
#include "settings_file.h"

#include <QByteArray>
#include <QDir>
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

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    close(fd);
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
    settings::parseSettingCode(bytes, true);
    settings::parseSettingCode(bytes, false);

    writeFile(settings::settingsFilePath(), data, size);
    long long ownRead = 0;
    const long long before = bytesRead(ownRead) + ownRead;
    const auto read = settings::ReadSettingCode();
    const long long readBytes = bytesRead(ownRead) - before;
    if (readBytes > settings::kReadLimit + 1) {
        std::fprintf(stderr, "read %lld bytes of the file\n", readBytes);
        std::abort();
    }
    const bool whole = size <= static_cast<size_t>(settings::kReadLimit);
    if (read != settings::parseSettingCode(bytes.left(settings::kReadLimit), whole)) {
        std::fprintf(stderr, "reading the file and parsing its prefix disagree\n");
        std::abort();
    }
    return 0;
}

#include "settings_file.h"

#include <QFile>
#include <QSaveFile>

namespace settings {

std::optional<SettingCode> parseSettingCode(const QByteArray &prefix, bool wholeFile)
{
    // The first field runs to the first comma or line break, or to the end.
    qsizetype end = 0;
    while (end < prefix.size() && prefix[end] != ',' && prefix[end] != '\r' && prefix[end] != '\n')
        ++end;
    if (end == prefix.size() && !wholeFile)
        return kDefaultCode;  // a field longer than any number we wrote
    QByteArray field = prefix.left(end).trimmed();
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2).trimmed();
    bool isNumber = false;
    const double value = field.toDouble(&isNumber);
    if (!isNumber)
        return kDefaultCode;
    for (int code = 1; code <= 4; ++code) {
        if (value == code)
            return static_cast<SettingCode>(code);
    }
    return std::nullopt;
}

std::optional<SettingCode> ReadSettingCode()
{
    QFile file(settingsFilePath());
    // Unbuffered: a buffered read would try to fill its whole buffer, and so
    // wait on a file that never ends.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return kDefaultCode;
    const QByteArray prefix = file.read(kReadLimit + 1);
    const bool wholeFile = prefix.size() <= kReadLimit;
    return parseSettingCode(prefix.left(kReadLimit), wholeFile);
}

WriteResult WriteSettingCode(SettingCode code)
{
    WriteResult result;
    result.path = settingsFilePath();
    QSaveFile file(result.path);
    // A folder that cannot take a temporary file beside the setting still
    // lets the setting itself be rewritten in place.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = QByteArray::number(number(code)) + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.reason = file.errorString();
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace settings

// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include "log.h"
#include "own_file.h"

namespace settings {

namespace {

// Blanks, wherever they stand, change nothing but whether a field is a number.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool endsField(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

bool isDigitOneToNine(char c)
{
    return c >= '1' && c <= '9';
}

// The first field, taken byte by byte and kept only as far as it can change
// the number: blanks and zeros before its first other digit take no room, and
// a run of blanks inside it takes one. What is kept spells the same number, or
// the same non-number, as the whole field, so a field is decided by its
// digits however it is padded; one with more than kFieldLimit characters that
// count is left undecided.
class FirstField {
public:
    void take(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (stage_ == Stage::Ended || stage_ == Stage::TooLong)
                return;
            take(c);
        }
    }

    // The code the field gives; the file ended after the bytes taken, or not.
    std::optional<SettingCode> result(bool fileEnded)
    {
        if (stage_ == Stage::TooLong || (stage_ != Stage::Ended && !fileEnded)) {
            qCDebug(lcSettings) << "first field past its bounds, the default";
            return kDefaultCode;  // cut off by a bound before it was decided
        }
        end();
        return codeOf(kept_);
    }

private:
    enum class Stage { Leading, Zeros, Body, Ended, TooLong };

    void take(char c)
    {
        if (endsField(c)) {
            end();
            return;
        }
        switch (stage_) {
        case Stage::Leading:
            if (isBlank(c))
                return;
            if (c == '"' && kept_.isEmpty()) {
                keep(c);  // blanks inside the quotes count for nothing either
                return;
            }
            if (c == '+' || c == '-') {
                keep(c);
                stage_ = Stage::Zeros;
                return;
            }
            stage_ = Stage::Zeros;
            [[fallthrough]];
        case Stage::Zeros:
            if (c == '0') {
                sawZero_ = true;
                return;
            }
            // One zero stays where no other digit follows: "0", "0.5", "0e3".
            if (sawZero_ && !isDigitOneToNine(c))
                keep('0');
            stage_ = Stage::Body;
            [[fallthrough]];
        case Stage::Body:
            if (isBlank(c)) {
                if (!kept_.endsWith(' '))
                    keep(' ');
                return;
            }
            keep(c);
            return;
        case Stage::Ended:
        case Stage::TooLong:
            return;
        }
    }

    void end()
    {
        if (stage_ == Stage::Ended)
            return;
        if (stage_ == Stage::Zeros && sawZero_)
            kept_.append('0');  // after at most a quote and a sign: within the limit
        stage_ = Stage::Ended;
    }

    void keep(char c)
    {
        if (kept_.size() == kFieldLimit) {
            stage_ = Stage::TooLong;
            return;
        }
        kept_.append(c);
    }

    static std::optional<SettingCode> codeOf(QByteArray field)
    {
        field = field.trimmed();
        if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
            field = field.mid(1, field.size() - 2).trimmed();
        bool isNumber = false;
        const double value = field.toDouble(&isNumber);
        if (!isNumber) {
            qCDebug(lcSettings) << "first field no number, the default";
            return kDefaultCode;
        }
        for (const SettingCode code : kCodes) {
            if (value == number(code))
                return code;
        }
        qCDebug(lcSettings) << "first field a number but no code:" << value;
        return std::nullopt;
    }

    Stage stage_ = Stage::Leading;
    bool sawZero_ = false;
    QByteArray kept_;
};

} // namespace

std::optional<SettingCode> parseSettingCode(const QByteArray &prefix, bool wholeFile)
{
    FirstField field;
    field.take(prefix);
    return field.result(wholeFile);
}

std::optional<SettingCode> ReadSettingCode()
{
    const QString path = settingsFilePath();
    // One byte past the limit tells a file that ends there from a longer one.
    const FileStart start = readOwnFileStart(path, kReadLimit + 1);
    if (!start.problem.isEmpty()) {
        qCDebug(lcSettings) << "not read, the default:" << path << start.problem;
        return kDefaultCode;
    }
    return parseSettingCode(start.bytes.left(kReadLimit), start.bytes.size() <= kReadLimit);
}

WriteResult WriteSettingCode(SettingCode code)
{
    WriteResult result;
    result.path = settingsFilePath();
    result.reason = replaceOwnFile(result.path, QByteArray::number(number(code)) + "\r\n");
    result.ok = result.reason.isEmpty();
    if (!result.ok)
        qCDebug(lcSettings) << "not saved:" << result.path << result.reason;
    return result;
}

} // namespace settings

/*
 * Turns the text into paragraphs of fields, sorts those after the first into Files and License
 * paragraphs, and then checks the licence names of the two groups against each other. What breaks
 * a rule becomes a line in problems and parsing goes on; only a text without paragraphs returns
 * early. A caller therefore looks at problems before relying on the rest. licenceOf works on the
 * sorted result and reports nothing itself.
 */
#pragma once
// Reads a machine-readable Debian copyright file (DEP-5) as its readers do,
// and says what keeps it from being one.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace testing {

struct CopyrightParagraph {
    std::map<QString, QString> fields;  // continuation lines joined with '\n', without their leading space
    bool has(const char *field) const { return fields.count(QLatin1StringView(field)) > 0; }
    // An absent field and an empty one both read as an empty string; has() tells them apart.
    QString value(const char *field) const { return has(field) ? fields.at(QLatin1StringView(field)) : QString(); }
    // The first line of a field: a License's short name, for instance.
    QString firstLine(const char *field) const { return value(field).section(u'\n', 0, 0).trimmed(); }
    // A newline is there only if a continuation line followed: "License: X" alone has no text,
    // "License: X" with an indented line below it does.
    bool hasText(const char *field) const { return value(field).contains(u'\n'); }
};

struct CopyrightFile {
    CopyrightParagraph header;
    std::vector<CopyrightParagraph> files;     // the Files paragraphs, in order
    std::vector<CopyrightParagraph> licences;  // the stand-alone License paragraphs
    QStringList problems;                      // empty for a well-formed file

    // The licence of a path in the source, as the last Files paragraph that
    // matches it decides; empty when none does.
    QString licenceOf(const QString &path) const
    {
        QString licence;
        for (const CopyrightParagraph &paragraph : files) {
            for (const QString &pattern : paragraph.value("Files").simplified().split(u' ')) {
                // '*' stands for any run of characters, slashes included; '?' for one.
                QString expression = QRegularExpression::escape(pattern);
                // The pattern is already escaped, so the wildcards are found with their backslash,
                // while a literal dot stays escaped: "*.png" becomes ".*\.png".
                expression.replace(QStringLiteral("\\*"), QStringLiteral(".*")).replace(QStringLiteral("\\?"), QStringLiteral("."));
                // Anchored, so a pattern has to cover the whole path: "assets" does not match
                // "assets/icon.png".
                if (QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(path).hasMatch())
                    licence = paragraph.firstLine("License");
            }
        }
        return licence;
    }
};

inline CopyrightFile readCopyrightFile(const QString &text)
{
    CopyrightFile file;
    std::vector<CopyrightParagraph> paragraphs;
    std::optional<CopyrightParagraph> current;
    QString field;
    const QRegularExpression fieldLine(QStringLiteral("^([A-Za-z][A-Za-z0-9-]*):(.*)$"));
    for (const QString &line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            // Several blank lines in a row end one paragraph and add no empty ones.
            if (current)
                paragraphs.push_back(*current);
            current.reset();
        } else if (line.startsWith(u' ') || line.startsWith(u'\t')) {
            // The field name outlives a blank line, so it is current that exposes an indented line
            // at the start of a paragraph. Only one leading character is dropped, which keeps
            // deeper indentation, and a lone "." stands for an empty line.
            if (!current || field.isEmpty())
                file.problems << QStringLiteral("a continuation line without a field: \"%1\"").arg(line);
            else
                current->fields[field] += u'\n' + (line.trimmed() == u'.' ? QString() : line.mid(1));
        } else if (const QRegularExpressionMatch match = fieldLine.match(line); match.hasMatch()) {
            if (!current)
                current.emplace();
            field = match.captured(1);
            // Has to come before the assignment below, which creates the entry. After a duplicate
            // the later value stands.
            if (current->fields.count(field))
                file.problems << QStringLiteral("field %1 twice in one paragraph").arg(field);
            current->fields[field] = match.captured(2).trimmed();
        } else {
            file.problems << QStringLiteral("neither a field nor a continuation: \"%1\"").arg(line);
        }
    }
    // The last paragraph may end with the text instead of a blank line.
    if (current)
        paragraphs.push_back(*current);
    // front() and begin() + 1 below need at least one paragraph.
    if (paragraphs.empty()) {
        file.problems << QStringLiteral("no paragraphs");
        return file;
    }

    file.header = paragraphs.front();
    if (file.header.value("Format") != u"https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        file.problems << QStringLiteral("the header's Format is \"%1\"").arg(file.header.value("Format"));
    const QStringList headerFields{"Format", "Upstream-Name", "Upstream-Contact", "Source", "Disclaimer",
                                   "Comment", "License", "Copyright", "Files-Excluded"};
    const QStringList filesFields{"Files", "Copyright", "License", "Comment"};
    const QStringList licenceFields{"License", "Comment"};
    auto checkFields = [&](const CopyrightParagraph &paragraph, const QStringList &known) {
        for (const auto &[name, value] : paragraph.fields) {
            if (!known.contains(name))
                file.problems << QStringLiteral("unknown field %1").arg(name);
        }
    };
    checkFields(file.header, headerFields);
    for (auto it = paragraphs.begin() + 1; it != paragraphs.end(); ++it) {
        // Files is asked for first because a Files paragraph has a License field too.
        if (it->has("Files")) {
            checkFields(*it, filesFields);
            if (!it->has("Copyright") || !it->has("License"))
                file.problems << QStringLiteral("Files: %1 lacks Copyright or License").arg(it->value("Files"));
            file.files.push_back(*it);
        } else if (it->has("License")) {
            checkFields(*it, licenceFields);
            if (!it->hasText("License"))
                file.problems << QStringLiteral("License: %1 stands alone without its text").arg(it->firstLine("License"));
            file.licences.push_back(*it);
        } else {
            file.problems << QStringLiteral("a paragraph that is neither Files nor License");
        }
    }

    // A licence named without its text has it in a stand-alone paragraph, and
    // every stand-alone paragraph is named.
    QStringList defined, used;
    // All names are collected before the Files paragraphs are checked, so a stand-alone licence
    // may come before or after the paragraph that names it.
    for (const CopyrightParagraph &licence : file.licences) {
        if (defined.contains(licence.firstLine("License")))
            file.problems << QStringLiteral("License: %1 stands alone twice").arg(licence.firstLine("License"));
        defined << licence.firstLine("License");
    }
    for (const CopyrightParagraph &paragraph : file.files) {
        const QString name = paragraph.firstLine("License");
        used << name;
        if (!paragraph.hasText("License") && !defined.contains(name))
            file.problems << QStringLiteral("License: %1 is named without its text").arg(name);
    }
    for (const QString &name : defined) {
        if (!used.contains(name))
            file.problems << QStringLiteral("License: %1 stands alone but covers no files").arg(name);
    }
    return file;
}

} // namespace testing

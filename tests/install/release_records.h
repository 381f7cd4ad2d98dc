#pragma once
// What the changelog and the metainfo say of the release and of who made it,
// read as Debian's tools and software centres read them.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>

namespace testing {

struct ChangelogEntry {
    QString package;
    QString version;     // the Debian version, 1.0-1
    QString maintainer;  // Name <address>
    QDate date;
};

// The newest entry of a Debian changelog; its fields stay empty where the
// entry does not read as one.
inline ChangelogEntry latestChangelogEntry(const QByteArray &text)
{
    ChangelogEntry entry;
    const QString changelog = QString::fromUtf8(text);
    const QRegularExpressionMatch heading =
        QRegularExpression(QStringLiteral("^(\\S+) \\(([^)]+)\\) \\S+; urgency=\\S+\\n")).match(changelog);
    const QRegularExpressionMatch trailer =
        QRegularExpression(QStringLiteral("\\n -- (.+ <[^>]+>)  (.+)\\n")).match(changelog);
    if (heading.hasMatch()) {
        entry.package = heading.captured(1);
        entry.version = heading.captured(2);
    }
    if (trailer.hasMatch()) {
        entry.maintainer = trailer.captured(1);
        entry.date = QDateTime::fromString(trailer.captured(2), Qt::RFC2822Date).toUTC().date();
    }
    return entry;
}

// The version without its Debian revision: 1.0 for 1.0-1.
inline QString upstreamVersion(const QString &debianVersion)
{
    return debianVersion.section(u'-', 0, -2);
}

struct MetainfoRelease {
    QString version;
    QDate date;
    QString notes;
};

struct Metainfo {
    QString projectLicence;
    QString developer;
    QString updateContact;
    QStringList keywords;
    QStringList launchables;
    QStringList images;
    std::map<QString, QString> urls;  // by type
    QList<MetainfoRelease> releases;  // newest first
    QString error;                    // empty when the XML reads
};

inline Metainfo readMetainfo(const QString &path)
{
    Metainfo metainfo;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        metainfo.error = file.errorString();
        return metainfo;
    }
    QXmlStreamReader xml(&file);
    bool inRelease = false;
    bool inDeveloper = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"release")
            inRelease = false;
        if (xml.isEndElement() && xml.name() == u"developer")
            inDeveloper = false;
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        // <developer><name> from AppStream 1.0 on, <developer_name> before it.
        if (name == u"developer")
            inDeveloper = true;
        else if (name == u"name" && inDeveloper)
            metainfo.developer = xml.readElementText();
        else if (name == u"project_license")
            metainfo.projectLicence = xml.readElementText();
        else if (name == u"developer_name")
            metainfo.developer = xml.readElementText();
        else if (name == u"update_contact")
            metainfo.updateContact = xml.readElementText();
        else if (name == u"keyword")
            metainfo.keywords << xml.readElementText();
        else if (name == u"launchable")
            metainfo.launchables << xml.readElementText();
        else if (name == u"image")
            metainfo.images << xml.readElementText();
        else if (name == u"url") {
            const QString type = xml.attributes().value(QLatin1StringView("type")).toString();
            metainfo.urls[type] = xml.readElementText();
        } else if (name == u"release") {
            inRelease = true;
            metainfo.releases.append({xml.attributes().value(QLatin1StringView("version")).toString(),
                                      QDate::fromString(xml.attributes().value(QLatin1StringView("date")).toString(), Qt::ISODate), {}});
        } else if (name == u"p" && inRelease)
            metainfo.releases.last().notes += xml.readElementText().simplified();
    }
    if (xml.hasError())
        metainfo.error = xml.errorString();
    return metainfo;
}

} // namespace testing

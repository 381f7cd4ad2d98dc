#pragma once
// The README, the manual page and the other documents as their reader sees
// them, so that a test can find in them what the program shows and does.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testing {

// A document's text, its lines run together.
inline QString documentText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

inline QString readmeText()
{
    return documentText(QStringLiteral(ARDENVUE_SOURCE_DIR "/README.md"));
}

// A manual page as man shows it, its lines run together and its words whole
// where the formatter broke them at a line's end; empty if man cannot show it.
inline QString manualPageText(const QString &path = QStringLiteral(ARDENVUE_SOURCE_DIR "/packaging/ardenvue.1.in"))
{
    QProcess man;
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("MANWIDTH", "80");
    man.setProcessEnvironment(environment);
    man.start("man", {"-l", path});
    if (!man.waitForFinished(60000) || man.exitStatus() != QProcess::NormalExit || man.exitCode() != 0)
        return {};
    static const QRegularExpression lineEndHyphen(QStringLiteral("[-\u2010]\n\\s*"));
    return QString::fromUtf8(man.readAllStandardOutput()).replace(lineEndHyphen, QString()).simplified();
}

} // namespace testing

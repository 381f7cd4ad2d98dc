#pragma once
// The README and the manual page as their reader sees them, so that a test
// can find in them the messages the settings window shows.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testing {

// The README's text, its lines run together.
inline QString readmeText()
{
    QFile file(QStringLiteral(ARDENVUE_SOURCE_DIR "/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

// The manual page as man shows it, its lines run together and its words
// whole where the formatter broke them at a line's end.
inline QString manualPageText()
{
    QProcess man;
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("MANWIDTH", "80");
    man.setProcessEnvironment(environment);
    man.start("man", {"-l", QStringLiteral(ARDENVUE_SOURCE_DIR "/packaging/ardenvue.1.in")});
    if (!man.waitForFinished(60000) || man.exitStatus() != QProcess::NormalExit || man.exitCode() != 0)
        return {};
    static const QRegularExpression lineEndHyphen(QStringLiteral("[-\u2010]\n\\s*"));
    return QString::fromUtf8(man.readAllStandardOutput()).replace(lineEndHyphen, QString()).simplified();
}

} // namespace testing

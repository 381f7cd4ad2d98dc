#pragma once
// What an install puts under its prefix, and running the tools that check it.
#include "application.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace testing {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

inline QString iconFile(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(ui::kApplicationId);
}

inline QString menuEntry()
{
    return QStringLiteral("share/applications/%1.desktop").arg(ui::kApplicationId);
}

inline QString loginEntry()
{
    return QStringLiteral("share/ardenvue/autostart/%1.desktop").arg(ui::kApplicationId);
}

inline QString metainfo()
{
    return QStringLiteral("share/metainfo/%1.metainfo.xml").arg(ui::kApplicationId);
}

// Every file, sorted, relative to the prefix.
inline QStringList installedFiles()
{
    QStringList files{
        QStringLiteral("bin/ardenvue"),
        menuEntry(),
        loginEntry(),
        metainfo(),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(ui::kApplicationId),
    };
    for (int size : kIconSizes)
        files << iconFile(size);
    // The licences of the fonts built into the program.
    for (const char *font : {"blankenburg", "cabin", "kaushanscript", "ocr-a", "open-sans"})
        files << QStringLiteral("share/doc/ardenvue/COPYRIGHT.fonts-%1").arg(QLatin1StringView(font));
    files.sort();
    return files;
}

// The files under a folder, sorted, relative to it.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct Run {
    int exitCode = -1;
    QString output;  // standard output and error together
};

inline Run run(const QStringList &command, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(240000))
        return {-1, command.join(u' ') + QStringLiteral(": did not finish")};
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

// Installs the build into destdir with the given prefix, as a packager does.
inline bool install(const QString &destdir, const QString &prefix)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), destdir);
    const Run done = run({QStringLiteral(CMAKE_COMMAND), QStringLiteral("--install"), QStringLiteral(ARDENVUE_BUILD_DIR),
                          QStringLiteral("--prefix"), prefix},
                         environment);
    if (done.exitCode != 0)
        qWarning().noquote() << done.output;
    return done.exitCode == 0;
}

} // namespace testing

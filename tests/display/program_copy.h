#pragma once
// A copy of the program in a folder of the test's own, so that the settings
// file it reads and writes lands there, set to 20 minutes: the shortest cycle.
#include <QFile>
#include <QTemporaryDir>

// The copy's path; empty if it could not be made.
inline QString copyProgramWithShortestCycle(const QTemporaryDir &folder)
{
    const QString program = folder.filePath("ardenvue");
    QFile setting(folder.filePath("temp.dat"));
    const bool made = folder.isValid() && QFile::copy(QStringLiteral(ARDENVUE_PROGRAM), program)
        && setting.open(QIODevice::WriteOnly) && setting.write("1\r\n") == 3;
    return made ? program : QString();
}

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

QString path()
{
    const QString home = qEnvironmentVariable("VELLORIC_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString filePath(const QString& relative)
{
    return QDir(path()).filePath(relative);
}

} // namespace ProgramFolder

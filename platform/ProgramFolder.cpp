#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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

void keepPrivate(const QString& path)
{
    QFile file(path);
    if (file.exists() && (file.permissions() & ~(privateMode | QFileDevice::ReadUser | QFileDevice::WriteUser)))
        file.setPermissions(privateMode);
}

} // namespace ProgramFolder

/*
 * Picks a folder for sockets and locks that only this user can enter: the session's run-time
 * folder when it passes the check, else a cache subfolder made, narrowed to owner-only and checked
 * again.
 */
#include "platform/RuntimeFolder.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {

namespace {

    // A folder itself (not a link), of this user, that nobody else may enter.
    bool isPrivate(const QString& folder)
    {
        struct stat info { };
        // lstat, not stat, so a symbolic link fails the test instead of being judged by its
        // target.
        return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    }

} // namespace

QString path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivate(runtime))
        return runtime;
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                            .filePath(QStringLiteral("velloric"));
    QDir().mkpath(own);
    struct stat info { };
    // Narrows permissions only on a real folder this user owns; a link or another user's folder is
    // left alone and fails the check below.
    if (::lstat(QFile::encodeName(own).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!isPrivate(own))
        throw Failure(
            QStringLiteral("The folder %1 for the programs' locks cannot be made or is not yours alone.").arg(own));
    return own;
}

} // namespace RuntimeFolder

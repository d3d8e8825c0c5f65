#include "platform/FolderLock.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Never follows a link, and never waits: a pipe at the name must not hold the program up.
int openLockFile(const QByteArray& path)
{
    return ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no ordinary file");
}

Failure notALockFile(const QString& path, const QString& what)
{
    return Failure(
        QStringLiteral("\"%1\", the name of its lock file, is %2. Please remove it; it is made anew at the next start.")
            .arg(path, what));
}

} // namespace

FolderLock::~FolderLock()
{
    ::close(m_descriptor); // lets go of the lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    int descriptor = openLockFile(encoded);
    if (descriptor < 0 && errno == ELOOP) {
        // A link at its name (put there by whoever could write the folder) is not followed:
        // it is replaced by a file of the program's own.
        ::unlink(encoded.constData());
        descriptor = openLockFile(encoded);
    }
    if (descriptor < 0) {
        const int error = errno;
        struct stat info { };
        if (::lstat(encoded.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            throw notALockFile(path, kindOf(info.st_mode));
        throw Failure(QStringLiteral("Its lock file \"%1\" cannot be opened: %2.")
                          .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    std::unique_ptr<FolderLock> lock(new FolderLock(descriptor));
    struct stat info { };
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        throw notALockFile(path, kindOf(info.st_mode));
    if (info.st_uid != ::getuid())
        throw notALockFile(path, QStringLiteral("a file of another user"));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return lock;
    const int error = errno;
    if (error == EWOULDBLOCK)
        return nullptr;
    throw Failure(QStringLiteral("Its lock file \"%1\" cannot be locked: %2.")
                      .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

#include "platform/FolderLock.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/RegularFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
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
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    return QStringLiteral("no ordinary file");
}

// Whether the process is stopped (a job stopped in its terminal, a signal STOP): it holds
// what it holds, and does nothing.
bool isStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold blanks and parentheses of its own.
    const QByteArray line = stat.readLine();
    const qsizetype nameEnd = line.lastIndexOf(')');
    const char state = nameEnd >= 0 && nameEnd + 2 < line.size() ? line.at(nameEnd + 2) : '\0';
    return state == 'T' || state == 't';
}

// Anything at a lock's name but a file of this user's would be followed, waited on or refused
// at every try: it is put aside (a lock file keeps no one's data), and the error log says where.
void putAsideUnlessOwnFile(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0
        || (S_ISREG(info.st_mode) && info.st_uid == ::getuid()))
        return;
    // Another process may have put it aside first.
    if (const std::optional<QString> aside = RegularFile::putAside(path)) {
        continueAfterFailure([&] {
            ErrorLog::ExceptionHandle(0,
                QStringLiteral("\"%1\" was %2, not a lock file of this user's; it was put aside as \"%3\".")
                    .arg(path, S_ISREG(info.st_mode) ? QStringLiteral("a file of another user") : kindOf(info.st_mode),
                        *aside),
                QStringLiteral("FolderLock"));
        });
    }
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
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        // Its holder's number, for a later start to name.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, pid.constData(), pid.size(), 0) != pid.size())
            qWarning("The lock file \"%s\" does not name its holder.", encoded.constData());
        return lock;
    }
    const int error = errno;
    if (error == EWOULDBLOCK)
        return nullptr;
    throw Failure(QStringLiteral("Its lock file \"%1\" cannot be locked: %2.")
                      .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

std::unique_ptr<FolderLock> FolderLock::waitFor(const QString& folder, const QString& name, int timeoutMs)
{
    const QString path = QDir(folder).filePath(name);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        putAsideUnlessOwnFile(path);
        if (std::unique_ptr<FolderLock> lock = take(folder, name))
            return lock;
        if (deadline.hasExpired())
            throw Failure(QStringLiteral("The lock file \"%1\" stays locked by another program.").arg(path));
        QThread::msleep(5);
    }
}

FolderLock::Holder FolderLock::holder(const QString& folder, const QString& name)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    char text[32] = {};
    struct stat info { };
    const bool read
        = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && ::read(descriptor, text, sizeof text - 1) > 0;
    ::close(descriptor);
    bool isNumber = false;
    const qint64 pid = read ? QByteArray(text).trimmed().toLongLong(&isNumber) : 0;
    if (!isNumber || pid <= 0)
        return {};
    return { pid, isStopped(pid) };
}

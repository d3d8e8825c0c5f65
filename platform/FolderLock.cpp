#include "platform/FolderLock.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/RegularFile.h"
#include "platform/Wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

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

// What keeps the thing at a lock's name from serving as a lock file of this user's; empty when
// nothing does. Writing the holder's number into a second name of another file, or into one
// its owner made read-only, would change a file that is no lock file.
QString wrongWith(const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return kindOf(info.st_mode);
    if (info.st_uid != ::getuid())
        return QStringLiteral("a file of another user");
    if (info.st_nlink != 1)
        return QStringLiteral("a second name of another file");
    if ((info.st_mode & S_IWUSR) == 0)
        return QStringLiteral("a file its owner may not write");
    return {};
}

// Which of the wrong things at a lock's name are put aside: those of the user's own (a link, a
// second name, a read-only file), or anything at all.
enum class Aside { OwnFiles, Anything };

enum class Verdict { Lock, PutAside, Refuse };

Verdict verdictOn(const struct stat& info, Aside which)
{
    if (wrongWith(info).isEmpty())
        return Verdict::Lock;
    const bool own = S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_uid == ::getuid());
    return which == Aside::Anything || own ? Verdict::PutAside : Verdict::Refuse;
}

struct Descriptor {
    int number;
    ~Descriptor()
    {
        if (number >= 0)
            ::close(number);
    }
};

// Puts aside what lies at `path` when it is wrong and `which` says so; false when another
// program is judging the name at the same moment. The judging and the putting aside happen
// under a lock on the folder itself: else a program that judged the name a moment before could
// put aside the lock file another one has just made and locked, and both would hold the lock.
bool putAsideIfWrong(const QString& folder, const QString& path, Aside which)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(encoded.constData(), &info) != 0 || verdictOn(info, which) != Verdict::PutAside)
        return true;
    const Descriptor folderLock { ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    // A file system that locks no folder leaves the name unguarded, as before.
    if (folderLock.number >= 0 && ::flock(folderLock.number, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    if (::lstat(encoded.constData(), &info) != 0 || verdictOn(info, which) != Verdict::PutAside)
        return true;
    if (const std::optional<QString> aside = RegularFile::putAside(path)) {
        continueAfterFailure([&] {
            ErrorLog::ExceptionHandle(0,
                QStringLiteral("\"%1\" was %2, not a lock file of this user's; it was put aside as \"%3\".")
                    .arg(path, wrongWith(info), *aside),
                QStringLiteral("FolderLock"));
        });
    }
    return true;
}

Failure notALockFile(const QString& path, const QString& what)
{
    return Failure(
        QStringLiteral("\"%1\", the name of its lock file, is %2. Please remove it; it is made anew at the next start.")
            .arg(path, what));
}

// Whether what lies at `path`, as `info` tells, is to be put aside, which the next round does;
// throws when it is refused.
bool toPutAside(const QString& path, const struct stat& info, Aside which)
{
    const Verdict verdict = verdictOn(info, which);
    if (verdict == Verdict::Refuse)
        throw notALockFile(path, wrongWith(info));
    return verdict == Verdict::PutAside;
}

Failure cannotOpen(const QString& path, int error)
{
    return Failure(QStringLiteral("Its lock file \"%1\" cannot be opened: %2.")
                       .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Whether the file at `path` is still the one described by `info`.
bool stillAt(const QByteArray& path, const struct stat& info)
{
    struct stat now { };
    return ::lstat(path.constData(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino;
}

} // namespace

FolderLock::~FolderLock()
{
    ::close(m_descriptor); // lets go of the lock
}

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, const QString& name)
{
    return acquire(folder, name, false);
}

std::unique_ptr<FolderLock> FolderLock::takeNow(const QString& folder, const QString& name)
{
    return acquire(folder, name, true);
}

std::unique_ptr<FolderLock> FolderLock::acquire(const QString& folder, const QString& name, bool asideAnything)
{
    const Aside which = asideAnything ? Aside::Anything : Aside::OwnFiles;
    const QString path = QDir(folder).filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    // Another round only when what lies at the name changed on the way.
    for (int round = 0; round < 16; ++round) {
        if (!putAsideIfWrong(folder, path, which))
            return nullptr;
        struct stat info { };
        const int descriptor = openLockFile(encoded);
        if (descriptor < 0) {
            const int error = errno;
            if (::lstat(encoded.constData(), &info) == 0 && toPutAside(path, info, which))
                continue;
            throw cannotOpen(path, error);
        }
        std::unique_ptr<FolderLock> lock(new FolderLock(descriptor));
        if (::fstat(descriptor, &info) != 0)
            throw cannotOpen(path, errno);
        if (toPutAside(path, info, which))
            continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                return nullptr;
            throw Failure(QStringLiteral("Its lock file \"%1\" cannot be locked: %2.")
                              .arg(path, QString::fromLocal8Bit(std::strerror(error))));
        }
        // Put aside or replaced since it was opened: a lock on a file no one finds any more
        // keeps nobody out.
        if (!stillAt(encoded, info))
            continue;
        // Its holder's number, for a later start to name.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, pid.constData(), pid.size(), 0) != pid.size())
            qWarning("The lock file \"%s\" does not name its holder.", encoded.constData());
        return lock;
    }
    throw Failure(QStringLiteral("Its lock file \"%1\" is replaced again and again by another program.").arg(path));
}

std::unique_ptr<FolderLock> FolderLock::waitFor(const QString& folder, const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (std::unique_ptr<FolderLock> lock = takeNow(folder, name))
            return lock;
        const QString path = QDir(folder).filePath(name);
        const Holder by = holder(folder, name);
        if (by.stopped)
            throw Failure(QStringLiteral("The lock file \"%1\" is held by process %2, which is stopped: nothing can "
                                         "take the lock until that process goes on or ends.")
                              .arg(path)
                              .arg(by.pid));
        if (deadline.hasExpired())
            throw Failure(QStringLiteral("The lock file \"%1\" stays locked by another program.").arg(path));
        // A running holder lets go within moments.
        if (waitWhile([] { return true; }, 10).stopped)
            throw WaitStopped();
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

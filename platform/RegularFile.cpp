#include "platform/RegularFile.h"

#include "platform/Failure.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

    Failure unreadable(const QString& path)
    {
        return Failure(
            QStringLiteral("\"%1\" could not be read now: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }

    // The whole of the open regular file, or more than `maxBytes` of it when it grew meanwhile;
    // false on an input error, with errno set.
    bool readAll(int descriptor, QByteArray& bytes, qint64 maxBytes)
    {
        char block[16384];
        while (bytes.size() <= maxBytes) {
            const ssize_t length = ::read(descriptor, block, sizeof block);
            if (length == 0)
                return true;
            if (length < 0 && errno != EINTR)
                return false;
            if (length > 0)
                bytes.append(block, length);
        }
        return true;
    }

    QString systemError()
    {
        return QString::fromLocal8Bit(std::strerror(errno));
    }

    // The folder's entry of a file renamed into it reaches the disk.
    bool syncFolderOf(const QString& path)
    {
        const int descriptor
            = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        const bool synced = ::fsync(descriptor) == 0;
        ::close(descriptor);
        return synced;
    }

} // namespace

Contents read(const QString& path, qint64 maxBytes)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        if (errno == ELOOP || errno == EACCES || errno == EPERM)
            return { Found::Other, {} };
        throw unreadable(path);
    }
    Contents contents { Found::Other, {} };
    struct stat info { };
    bool read = ::fstat(descriptor, &info) == 0;
    // Another user's file is never taken in: whoever could put it there chose what it says.
    if (read && S_ISREG(info.st_mode) && info.st_uid == ::getuid() && info.st_size <= maxBytes) {
        read = readAll(descriptor, contents.bytes, maxBytes);
        contents.found = contents.bytes.size() <= maxBytes ? Found::File : Found::Other;
        if (contents.found == Found::Other)
            contents.bytes.clear();
    }
    if (!read) {
        const Failure failure = unreadable(path);
        ::close(descriptor);
        throw failure;
    }
    ::close(descriptor);
    return contents;
}

bool exists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

std::optional<QString> putAside(const QString& path)
{
    QString aside = path + QStringLiteral(".damaged");
    for (int n = 2; exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1").arg(n);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw Failure(QStringLiteral("\"%1\" cannot be read, nor be put aside: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return aside;
}

std::optional<QString> replace(
    const QString& path, const QByteArray& bytes, Durability durability, QFileDevice::Permissions mode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (mode && !file.setPermissions(mode)))
        return file.errorString();
    // QSaveFile::commit() puts the new file in place even when the bytes still in its buffer
    // could not be written (no room left): the old file would be replaced by an empty or a
    // cut one. So the write and its flush are checked first, and the new file dropped when
    // either falls short.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (::fsync(file.handle()) != 0) {
        const QString reason = systemError();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    // The new file has the name now: a folder that cannot sync its entry (some shared and network
    // file systems) is told, never answered as a replace that left the old file.
    if (durability == Durability::OnDisk && !syncFolderOf(path))
        qWarning().noquote() << QStringLiteral("The folder of %1 could not be synced: %2").arg(path, systemError());
    return std::nullopt;
}

void replaceOrThrow(const QString& path, const QByteArray& bytes)
{
    if (const std::optional<QString> failed = replace(path, bytes))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, *failed).toStdString());
}

} // namespace RegularFile

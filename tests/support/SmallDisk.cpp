/*
 * Mounts a tmpfs of the asked size on a temporary folder, keeping the mount error instead of
 * throwing, and detaches it when the object goes. fill() appends blocks to a hidden filler file
 * until the disk refuses them, free() deletes that file, and moveOff() bind-mounts a second
 * temporary folder over a folder on the disk.
 */
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(int megabytes)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a folder to mount a small file system on");
    // With 2 megabytes the options read "size=2m,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) != 0)
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    // Its folders put elsewhere go with it.
    if (m_failure.isEmpty())
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::moveOff(const QString& folder)
{
    if (!QDir().mkpath(folder)
        || ::mount(QFile::encodeName(m_elsewhere.path()).constData(), QFile::encodeName(folder).constData(), nullptr,
               MS_BIND, nullptr)
            != 0)
        throw std::runtime_error("cannot put a folder of the small file system elsewhere");
}

QString SmallDisk::fillerPath() const
{
    return QDir(path()).filePath(QStringLiteral(".filler"));
}

void SmallDisk::fill() const
{
    const int descriptor = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (descriptor < 0)
        throw std::runtime_error("cannot make the small file system's filler");
    const QByteArray block(4096, 'f');
    while (::write(descriptor, block.constData(), size_t(block.size())) > 0) { }
    // errno is read before close() can change it; only ENOSPC shows the disk is full, and any
    // other stop throws.
    const int lastError = errno;
    ::close(descriptor);
    if (lastError != ENOSPC)
        throw std::runtime_error("the small file system's filler stopped before it was full");
}

void SmallDisk::free() const
{
    QFile::remove(fillerPath());
}

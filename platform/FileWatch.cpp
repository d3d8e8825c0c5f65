#include "platform/FileWatch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A kept file changes (in place, or replaced by a rename over it, or removed).
constexpr uint32_t fileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
// A folder above a kept file can make its path name another file only by moving: a folder
// holding a file can be neither removed nor replaced.
constexpr uint32_t folderEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

// Whether `path` is absolute and goes through no symbolic link, "." or "..": a link may be
// pointed elsewhere without a word to the file or the folders watched.
bool isCanonical(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    const bool same = real && path == real;
    std::free(real);
    return same;
}

// File systems whose files another machine can change without the kernel here being told.
bool isRemote(const QByteArray& path)
{
    struct statfs info { };
    if (::statfs(path.constData(), &info) != 0)
        return true;
    static constexpr unsigned long remote[] = {
        0x6969, // NFS
        0x517b, // SMB
        0xff534d42, // CIFS
        0xfe534d42, // SMB2
        0x65735546, // FUSE
        0x73757245, // Coda
        0x5346414f, // AFS
        0x01021997, // 9P
        0x00c36400, // Ceph
    };
    return std::find(std::begin(remote), std::end(remote), static_cast<unsigned long>(info.f_type)) != std::end(remote);
}

} // namespace

FileWatch::FileWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileWatch& FileWatch::instance()
{
    static FileWatch watch;
    return watch;
}

std::vector<int> FileWatch::watch(const QByteArray& encodedPath)
{
    if (m_fd < 0 || !isCanonical(encodedPath) || isRemote(encodedPath))
        return {};
    std::vector<int> watches;
    const auto add = [&](const QByteArray& path, uint32_t events) {
        const int watch = ::inotify_add_watch(m_fd, path.constData(), events);
        if (watch < 0)
            return false;
        m_watches.insert(watch);
        watches.push_back(watch);
        return true;
    };
    bool whole = add(encodedPath, fileEvents);
    for (qsizetype slash = encodedPath.lastIndexOf('/'); whole && slash > 0;
         slash = encodedPath.lastIndexOf('/', slash - 1))
        whole = add(encodedPath.left(slash), folderEvents);
    if (!whole)
        watches.clear();
    return watches;
}

FileWatch::Changes FileWatch::takeChanges()
{
    Changes changes;
    alignas(inotify_event) char buffer[4096];
    while (m_fd >= 0) {
        const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0 && errno == EAGAIN)
            break;
        if (size <= 0) {
            // Cannot happen on a working descriptor; stop trusting it rather than miss edits.
            ::close(m_fd);
            m_fd = -1;
            m_watches.clear();
            changes.all = true;
            break;
        }
        for (ssize_t at = 0; at < size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & IN_Q_OVERFLOW)
                changes.all = true;
            else
                changes.watches.insert(event.wd);
            at += ssize_t(sizeof event + event.len);
        }
    }
    return changes;
}

void FileWatch::keepOnly(const QSet<int>& needed)
{
    for (auto watch = m_watches.begin(); watch != m_watches.end();) {
        if (needed.contains(*watch)) {
            ++watch;
            continue;
        }
        ::inotify_rm_watch(m_fd, *watch);
        watch = m_watches.erase(watch);
    }
}

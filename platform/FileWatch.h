#pragma once

#include <QByteArray>
#include <QSet>

#include <vector>

// The kernel's word (inotify) that a kept file may have changed, so that a reader that keeps
// parsed files (the dictionary scan) need not look at every file it keeps. The news is read
// straight from the kernel when asked for, not by the event loop: an edit finished before a
// scan starts is always seen by that scan.
class FileWatch {
public:
    static FileWatch& instance();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches the file at `encodedPath` and every folder above it, to be called before the file
    // is read. Empty when the file cannot be watched in full (no watches left, a path through a
    // symbolic link, a network file system that tells nothing of edits made elsewhere): the
    // caller then looks at the file itself every time.
    std::vector<int> watch(const QByteArray& encodedPath);

    struct Changes {
        bool all = false; // news was lost: anything may have changed
        QSet<int> watches;
    };
    // What changed since the last call.
    Changes takeChanges();

    // Ends every watch but the `needed` ones.
    void keepOnly(const QSet<int>& needed);

private:
    FileWatch();
    ~FileWatch();

    int m_fd;
    QSet<int> m_watches;
};

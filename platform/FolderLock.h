#pragma once

#include <QString>

#include <memory>

// One holder per folder: an advisory lock (flock) on a file inside the folder, which every
// process that works on the folder finds, whatever its environment (another session, su, cron).
// The system lets go of it when its holder ends, however that ends, so a lock file left
// behind holds nobody up.
class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the file `name` in `folder`, making the file (owner-only) when it is
    // missing; a link at its name is replaced. The holder writes its process number into the
    // file (holder() reads it). None when another process holds it. Throws
    // Failure, saying what is wrong and what to do, when the name is taken by something else
    // than a file of this user (a folder, a pipe) or the file cannot be opened.
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& name);

    // For work that holds the lock briefly: waits up to `timeoutMs` while another process holds
    // it. Anything at its name but a file of this user's (a link, a folder, a pipe) is put aside
    // first, and the error log says so, so that it stops no lock for good. Throws Failure when the lock stays
    // held, or as take() does.
    static std::unique_ptr<FolderLock> waitFor(const QString& folder, const QString& name, int timeoutMs);

    // The process that holds the lock of `name` in `folder`, as it wrote itself into the file:
    // its number (0 when unknown) and whether it is stopped.
    struct Holder {
        qint64 pid = 0;
        bool stopped = false;
    };
    static Holder holder(const QString& folder, const QString& name);

private:
    explicit FolderLock(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor;
};

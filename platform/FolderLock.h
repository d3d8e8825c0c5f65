#pragma once

#include <QString>

#include <memory>

// One holder per folder: an advisory lock (flock) on a file inside the folder, which every
// process that works on the folder finds, whatever its environment (another session, su, cron).
// The system lets go of it when its holder ends, however that ends, so a lock file left
// behind holds nobody up. The lock is never waited for with the thread asleep: a stopped
// holder (a signal STOP, a debugger) would freeze a window for as long as it stays stopped.
class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the file `name` in `folder`, making the file (owner-only) when it is
    // missing. The holder writes its process number into the file (holder() reads it). A file
    // of this user's at its name that must not be written (a link, a second name of another
    // file, one its owner may not write) is put aside, and the error log says so. None when
    // another process holds it. Throws Failure, saying what is wrong and what to do, when the
    // name is taken by something else than a file of this user (a folder, a pipe) or the file
    // cannot be opened.
    static std::unique_ptr<FolderLock> take(const QString& folder, const QString& name);

    // For work that holds the lock briefly: as take(), but anything at its name that is no
    // lock file of this user's (a folder, a pipe, another user's file too) is put aside first,
    // so that it stops no lock for good.
    static std::unique_ptr<FolderLock> takeNow(const QString& folder, const QString& name);

    // takeNow(), waiting up to `timeoutMs` while a running process holds the lock; the thread's
    // events run meanwhile. Throws Failure at once, naming the holder, when the holder is
    // stopped, and when the lock stays held.
    static std::unique_ptr<FolderLock> waitFor(const QString& folder, const QString& name, int timeoutMs);

    // The process that holds the lock of `name` in `folder`, as it wrote itself into the file:
    // its number (0 when unknown) and whether it is stopped.
    struct Holder {
        qint64 pid = 0;
        bool stopped = false;
    };
    static Holder holder(const QString& folder, const QString& name);

private:
    // take() or, when `asideAnything`, takeNow().
    static std::unique_ptr<FolderLock> acquire(const QString& folder, const QString& name, bool asideAnything);

    explicit FolderLock(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor;
};

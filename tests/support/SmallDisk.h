#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system of its own for one test, of a few megabytes, mounted on a temporary folder
// (only root may mount one), which the test fills up to see what the programs do when the disk
// is full.
class SmallDisk final {
public:
    explicit SmallDisk(int megabytes = 1);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why it could not be mounted; "" when it is.
    QString failure() const { return m_failure; }
    QString path() const { return m_dir.path(); }

    // Takes up every byte left, so that no file on it can grow; free() gives them back.
    void fill() const;
    void free() const;

    // Puts `folder`, a folder on the disk, on the system's temporary folder instead, so that
    // what others write and delete there (the browser's profile, say) neither takes nor gives
    // back room of the disk while the test watches one program's write fail.
    void moveOff(const QString& folder);

private:
    QString fillerPath() const;

    QTemporaryDir m_dir;
    QString m_failure;
    QTemporaryDir m_elsewhere;
};

// Put first in a test: without the mount (a test run by another user than root, say) the test
// is skipped, visibly and with the reason; under CI (the variable CI set) it fails instead, so
// a test of a full disk cannot pass by not running.
#define REQUIRE_SMALL_DISK(disk)                                                                                       \
    do {                                                                                                               \
        if (!(disk).failure().isEmpty()) {                                                                             \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                FAIL() << "no small file system could be mounted under CI: " << (disk).failure().toStdString();        \
            GTEST_SKIP() << "no small file system could be mounted: " << (disk).failure().toStdString();               \
        }                                                                                                              \
    } while (false)

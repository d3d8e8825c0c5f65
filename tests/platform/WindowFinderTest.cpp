/*
 * Tests WindowFinder, which publishes window titles so that a later start can find and bring
 * forward a running instance's window, and which holds a startup lock file. Each fixture uses
 * ScopedEnvironment to point XDG_RUNTIME_DIR, and in the second fixture also XDG_CACHE_HOME, at
 * temporary folders for the test's life. The first fixture checks exact-title lookup, activation,
 * the release of titles and the lock's timeout message. The second checks that, without a private
 * run-time folder, the sockets and the lock go to an owner-only folder under the cache folder.
 */
#include "platform/WindowFinder.h"
#include "platform/Failure.h"
#include "tests/support/ScopedSeams.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The two titles differ only in the number of trailing spaces, so any lookup that trimmed or
// matched by prefix would confuse them.
const QString mainTitle = QStringLiteral("Velloric    ");
const QString popupTitle = QStringLiteral("Velloric  ");

// Each test gets a private run-time folder, so it meets no running program.
class WindowFinderTest : public testing::Test {
protected:
    QTemporaryDir runtime;
    // Declared after `runtime`, so the temporary folder exists before its path goes into the
    // environment and is removed only after the variable is restored.
    ScopedEnvironment runtimeDir { "XDG_RUNTIME_DIR", runtime.path().toLocal8Bit() };
};

TEST_F(WindowFinderTest, FindsOnlyTheExactTitlesPublished)
{
    EXPECT_FALSE(WindowFinder::findWindow(mainTitle));
    QWidget window;
    WindowFinder finder;
    // publish takes a callback that gives the window only when it is activated; its result may be
    // null.
    ASSERT_TRUE(finder.publish(mainTitle, [&window] { return &window; }));
    EXPECT_TRUE(WindowFinder::findWindow(mainTitle));
    EXPECT_FALSE(WindowFinder::findWindow(popupTitle));
    EXPECT_FALSE(WindowFinder::findWindow(QStringLiteral("Velloric   ")));
    // Activating an unpublished title reports false.
    EXPECT_FALSE(WindowFinder::activateWindow(popupTitle));
}

TEST_F(WindowFinderTest, ActivationRestoresAMinimisedWindow)
{
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    WindowFinder finder;
    ASSERT_TRUE(finder.publish(mainTitle, [&window] { return &window; }));
    EXPECT_TRUE(WindowFinder::activateWindow(mainTitle));
    // Restoring happens through the event loop, so the test waits up to five seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isMinimized(); }, 5000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowFinderTest, ActivationWithNoWindowAtThatMomentIsHarmless)
{
    WindowFinder finder;
    ASSERT_TRUE(finder.publish(popupTitle, [] { return nullptr; }));
    // The title is found, so activation reports true even though the callback gives no window; the
    // short wait lets any queued work run.
    EXPECT_TRUE(WindowFinder::activateWindow(popupTitle));
    QTest::qWait(50);
}

TEST_F(WindowFinderTest, TitlesAreFreeAgainWhenTheInstanceEnds)
{
    {
        WindowFinder finder;
        ASSERT_TRUE(finder.publish(mainTitle, [] { return nullptr; }));
    }
    // Destroying the finder at the end of its scope frees the title for the next instance.
    EXPECT_FALSE(WindowFinder::findWindow(mainTitle));
    WindowFinder next;
    EXPECT_TRUE(next.publish(mainTitle, [] { return nullptr; }));
}

TEST_F(WindowFinderTest, StartupLockIsHeldUntilReleased)
{
    std::unique_ptr<QLockFile> first = WindowFinder::lockStartup();
    EXPECT_TRUE(first->isLocked());
    try {
        // A 200 ms wait for a lock that is held fails with a Failure naming the lock file and how
        // long it has been held.
        WindowFinder::lockStartup(200);
        ADD_FAILURE() << "a second start went on";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.text(),
            QStringLiteral("Velloric cannot start: another start has held %1 for 0 seconds.").arg(first->fileName()));
    }
    first.reset();
    // The temporary lock is released again at the end of this statement.
    EXPECT_TRUE(WindowFinder::lockStartup()->isLocked());
}

// Without a run-time folder of the session, the sockets and the lock live in a folder of the
// user's own that nobody else may enter, never at a name another user could take first.
class NoRuntimeFolderTest : public testing::Test {
protected:
    QString own() const { return QDir(cache.path()).filePath(QStringLiteral("velloric")); }
    static QFileDevice::Permissions modeOf(const QString& path)
    {
        // Only the nine owner, group and other bits are compared; Qt's separate user bits are
        // masked away.
        return QFile::permissions(path)
            & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                | QFileDevice::ExeOther);
    }

    QTemporaryDir cache;
    QTemporaryDir shared; // a run-time folder every user may enter is no private one
    ScopedEnvironment cacheHome { "XDG_CACHE_HOME", cache.path().toLocal8Bit() };
    // An empty value leaves the program without a run-time folder.
    ScopedEnvironment runtimeDir { "XDG_RUNTIME_DIR", QByteArray() };
};

TEST_F(NoRuntimeFolderTest, SocketsAndTheLockGoToAPrivateFolderOfTheUser)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(
        shared.path(), ownerOnly | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // Both no run-time folder and a world-writable one must lead to the owner-only folder under
    // the cache folder, with nothing created in the shared folder.
    for (const QByteArray& runtime : { QByteArray(), shared.path().toLocal8Bit() }) {
        ScopedEnvironment session("XDG_RUNTIME_DIR", runtime);
        WindowFinder finder;
        ASSERT_TRUE(finder.publish(mainTitle, [] { return nullptr; })) << runtime.constData();
        EXPECT_TRUE(WindowFinder::findWindow(mainTitle));
        EXPECT_TRUE(WindowFinder::lockStartup()->fileName().startsWith(own() + QLatin1Char('/')));
        EXPECT_EQ(modeOf(own()), ownerOnly);
        EXPECT_TRUE(QDir(shared.path()).isEmpty());
    }

    // Widens the folder's mode by hand; the next lock must narrow it back.
    QFile::setPermissions(own(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    EXPECT_TRUE(WindowFinder::lockStartup()->isLocked());
    EXPECT_EQ(modeOf(own()), ownerOnly) << "a wider mode is taken back";
}

TEST_F(NoRuntimeFolderTest, AFolderThatIsNotTheUsersIsRefused)
{
    QDir().mkpath(QDir(shared.path()).filePath(QStringLiteral("elsewhere")));
    // own() becomes a symbolic link to a folder elsewhere, which lockStartup must refuse.
    ASSERT_TRUE(QFile::link(QDir(shared.path()).filePath(QStringLiteral("elsewhere")), own()));
    EXPECT_THROW(WindowFinder::lockStartup(), Failure) << "a link put in its place";
    QFile::remove(own());
    // Only root can hand a folder to another owner, so this part runs only as root.
    if (::getuid() == 0) {
        QDir().mkpath(own());
        ASSERT_EQ(::chown(QFile::encodeName(own()).constData(), 4242, 4242), 0);
        try {
            WindowFinder::lockStartup();
            ADD_FAILURE() << "another user's folder was taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.text(),
                QStringLiteral("The folder %1 for the programs' locks cannot be made or is not yours alone.")
                    .arg(own()));
        }
    }
}

} // namespace

#include "platform/WindowFinder.h"
#include "tests/support/ScopedSeams.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString mainTitle = QStringLiteral("Velloric    ");
const QString popupTitle = QStringLiteral("Velloric  ");

// Each test gets a private run-time folder, so it meets no running program.
class WindowFinderTest : public testing::Test {
protected:
    QTemporaryDir runtime;
    ScopedEnvironment runtimeDir { "XDG_RUNTIME_DIR", runtime.path().toLocal8Bit() };
};

TEST_F(WindowFinderTest, FindsOnlyTheExactTitlesPublished)
{
    EXPECT_FALSE(WindowFinder::findWindow(mainTitle));
    QWidget window;
    WindowFinder finder;
    ASSERT_TRUE(finder.publish(mainTitle, [&window] { return &window; }));
    EXPECT_TRUE(WindowFinder::findWindow(mainTitle));
    EXPECT_FALSE(WindowFinder::findWindow(popupTitle));
    EXPECT_FALSE(WindowFinder::findWindow(QStringLiteral("Velloric   ")));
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
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isMinimized(); }, 5000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowFinderTest, ActivationWithNoWindowAtThatMomentIsHarmless)
{
    WindowFinder finder;
    ASSERT_TRUE(finder.publish(popupTitle, [] { return nullptr; }));
    EXPECT_TRUE(WindowFinder::activateWindow(popupTitle));
    QTest::qWait(50);
}

TEST_F(WindowFinderTest, TitlesAreFreeAgainWhenTheInstanceEnds)
{
    {
        WindowFinder finder;
        ASSERT_TRUE(finder.publish(mainTitle, [] { return nullptr; }));
    }
    EXPECT_FALSE(WindowFinder::findWindow(mainTitle));
    WindowFinder next;
    EXPECT_TRUE(next.publish(mainTitle, [] { return nullptr; }));
}

TEST_F(WindowFinderTest, StartupLockIsHeldUntilReleased)
{
    std::unique_ptr<QLockFile> first = WindowFinder::lockStartup();
    EXPECT_TRUE(first->isLocked());
    first.reset();
    EXPECT_TRUE(WindowFinder::lockStartup()->isLocked());
}

} // namespace

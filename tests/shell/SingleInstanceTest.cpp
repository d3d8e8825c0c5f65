/*
 * Starts the built program twice as separate processes and checks that only one instance runs at a
 * time. The fixture gives each test its own run-time folder and program folder through the child
 * environment. Its destructor kills whatever is still running, so no child outlives its test. One
 * test starts a second instance while the first shows its window, and expects it to end normally
 * with one message on standard error while the first keeps running. The other kills the first
 * instance and expects a new start to open its window.
 */
#include "platform/WindowFinder.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TestProgramFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two real starts of Velloric in one private run-time folder: the second is refused.
class SingleInstanceTest : public testing::Test {
protected:
    SingleInstanceTest()
    {
        // Both children see the temporary folder as their run-time folder, so whatever the
        // instances leave there is private to this test.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("VELLORIC_HOME"), folder.path());
        // The offscreen platform lets the windows be created without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    ~SingleInstanceTest() override
    {
        // The destructor body runs before the members are destroyed, so the processes end while
        // the temporary folders they use still exist.
        for (QProcess* process : { &first, &second }) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void start(QProcess& process, const QProcessEnvironment& env)
    {
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELLORIC_EXECUTABLE), {});
        // A failed start counts as a fatal failure, but it only returns from this helper, not from
        // the test body.
        ASSERT_TRUE(process.waitForStarted());
    }

    QTemporaryDir runtime;
    // Declared after runtime, so it is built from a folder that already exists.
    ScopedEnvironment runtimeDir { "XDG_RUNTIME_DIR", runtime.path().toLocal8Bit() };
    TestProgramFolder folder { TestProgramFolder::allShipped() };
    // Initialised after the folders and before the constructor body, which adds the test's
    // variables on top of the inherited system environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess first;
    QProcess second;
};

TEST_F(SingleInstanceTest, SecondStartIsRefusedWithAMessage)
{
    start(first, environment);
    // Waits up to 60000 ms for the first instance's window; on a timeout the first process's
    // standard error is printed with the failure.
    ASSERT_TRUE(QTest::qWaitFor([] { return WindowFinder::findWindow(QStringLiteral("Velloric    ")); }, 60000))
        << first.readAllStandardError().toStdString();

    QProcessEnvironment unattended = environment;
    // Only the second start gets this variable, and the test expects that run to end by itself
    // within 60000 ms with a normal exit and code 0.
    unattended.insert(QStringLiteral("VELLORIC_UNATTENDED"), QStringLiteral("1"));
    start(second, unattended);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    // Expecting exactly one occurrence catches both a missing message and a repeated one.
    EXPECT_EQ(said.count(QStringLiteral("Velloric is already running on your system.")), 1) << said.toStdString();

    EXPECT_EQ(first.state(), QProcess::Running) << "the running instance goes on";
    EXPECT_TRUE(WindowFinder::findWindow(QStringLiteral("Velloric  ")));
}

TEST_F(SingleInstanceTest, StartsAgainOnceTheFirstHasEnded)
{
    start(first, environment);
    ASSERT_TRUE(QTest::qWaitFor([] { return WindowFinder::findWindow(QStringLiteral("Velloric    ")); }, 60000));
    first.kill(); // ends without removing its sockets
    first.waitForFinished();

    // This start uses the same environment and run-time folder as the killed instance, so what
    // that instance left behind must not block it.
    start(second, environment);
    EXPECT_TRUE(QTest::qWaitFor([] { return WindowFinder::findWindow(QStringLiteral("Velloric    ")); }, 60000))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
}

} // namespace

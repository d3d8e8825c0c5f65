#include "platform/ErrorBoundary.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(UnhandledFailure, IsLoggedAndShownAndTheProgramGoesOn)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    QObject button;
    button.setObjectName(QStringLiteral("imgSchedule"));
    reportUnhandledFailure(QStringLiteral("The database file is locked."), &button);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("The database file is locked.") });
    const QByteArray log = folder.read(ErrorLog::fileName());
    EXPECT_TRUE(log.startsWith("\r\n0\r\nThe database file is locked.\r\ndate: ")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("Source: imgSchedule\r\n\r\n\r\n")) << log.toStdString();
}

TEST(UnhandledFailure, StillShownWhenTheLogCannotBeWritten)
{
    TestProgramFolder folder;
    QDir(folder.path()).mkdir(ErrorLog::fileName());
    ScriptedMessages messages;
    QObject unnamed;
    reportUnhandledFailure(QString(), &unnamed);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Unknown failure") });
}

// A throw where no event handler is above: each kind is logged under its source, shown, and
// the call returns.
TEST(ErrorBoundary, LogsAndShowsEveryKindOfThrowAndReturns)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        QString shown;
    };
    const Case cases[] = {
        { "our failure", [] { throw Failure(QStringLiteral("Die Datei „ü.mdb“ ist gesperrt")); },
            QStringLiteral("Die Datei „ü.mdb“ ist gesperrt") },
        { "library failure", [] { throw std::logic_error("no submission window is loaded"); },
            QStringLiteral("no submission window is loaded") },
        { "anything else", [] { throw 42; }, QStringLiteral("Unknown failure") },
    };
    for (const Case& c : cases) {
        TestProgramFolder folder;
        ScriptedMessages messages;
        atErrorBoundary(QStringLiteral("HTML_Click"), c.call);
        EXPECT_EQ(messages.shown, QStringList { c.shown }) << c.name;
        const QString log = QString::fromUtf8(folder.read(ErrorLog::fileName()));
        EXPECT_TRUE(log.startsWith(QStringLiteral("\r\n0\r\n") + c.shown + QStringLiteral("\r\ndate: "))) << c.name;
        EXPECT_TRUE(log.endsWith(QStringLiteral("Source: HTML_Click\r\n\r\n\r\n"))) << c.name;
    }
}

TEST(ErrorBoundary, ACallThatSucceedsLeavesNoTrace)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    bool ran = false;
    atErrorBoundary(QStringLiteral("HTML_Click"), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(ErrorLog::fileName())));
}

// A callback the event loop runs (as a page script's result comes back) throws: the loop
// goes on with the next queued call.
TEST(ErrorBoundary, TheEventLoopGoesOnAfterAThrowingCallback)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    QObject context;
    bool nextRan = false;
    QTimer::singleShot(0, &context, [] {
        atErrorBoundary(QStringLiteral("runJavaScript"), [] { throw Failure(QStringLiteral("The page went away.")); });
    });
    QTimer::singleShot(0, &context, [&] { nextRan = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(nextRan);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("The page went away.") });
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).contains("Source: runJavaScript"));
}

} // namespace

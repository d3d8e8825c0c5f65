/*
 * Checks that reportUnhandledFailure both shows the message and appends it to the error log. The
 * scripted messages and the test program folder stand in for real dialogs and the real program
 * folder.
 */
#include "platform/ProgramApplication.h"
#include "platform/ErrorLog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>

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
    // An entry starts with CR LF, a 0 line, the message and a date line, and ends with a Source
    // line holding the object's name followed by blank lines.
    EXPECT_TRUE(log.startsWith("\r\n0\r\nThe database file is locked.\r\ndate: ")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("Source: imgSchedule\r\n\r\n\r\n")) << log.toStdString();
}

TEST(UnhandledFailure, StillShownWhenTheLogCannotBeWritten)
{
    TestProgramFolder folder;
    // A folder with the log's name makes the log unwritable; an empty message is then shown as
    // "Unknown failure".
    QDir(folder.path()).mkdir(ErrorLog::fileName());
    ScriptedMessages messages;
    QObject unnamed;
    reportUnhandledFailure(QString(), &unnamed);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Unknown failure") });
}

} // namespace

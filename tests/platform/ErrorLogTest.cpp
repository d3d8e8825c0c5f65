#include "platform/ErrorLog.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString logName = QStringLiteral("errorLog.txt");

// One entry as it stands in the file: an empty line, the number, the description, the date
// line, the source line and two empty lines.
QString entryPattern(const QString& number, const QString& description, const QString& source)
{
    return QStringLiteral("\r\n") + QRegularExpression::escape(number + QStringLiteral("\r\n") + description)
        + QStringLiteral("\r\ndate: [^\r\n]*\\d[^\r\n]*\r\n")
        + QRegularExpression::escape(QStringLiteral("Source: ") + source) + QStringLiteral("\r\n\r\n\r\n");
}

bool matchesWhole(const QByteArray& text, const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
        .match(QString::fromLocal8Bit(text))
        .hasMatch();
}

TEST(ErrorLog, NoFailureWritesNothing)
{
    TestProgramFolder folder;
    ErrorLog::ExceptionHandle(0, QString(), QStringLiteral("imgSchedule_Click"));
    EXPECT_FALSE(QFile::exists(folder.filePath(logName)));
}

TEST(ErrorLog, EntriesFollowOneAnotherInTheRecordFormat)
{
    TestProgramFolder folder;
    ErrorLog::ExceptionHandle(5, QStringLiteral("Invalid procedure call"), QStringLiteral("imgSchTab0_Click"));
    const QByteArray first = folder.read(logName);
    EXPECT_TRUE(first.startsWith("\r\n5\r\n")) << first.toStdString();
    EXPECT_TRUE(matchesWhole(first,
        entryPattern(
            QStringLiteral("5"), QStringLiteral("Invalid procedure call"), QStringLiteral("imgSchTab0_Click"))))
        << first.toStdString();

    ErrorLog::ExceptionHandle(-2147217900, QStringLiteral("Syntax error\r\nin query"), QStringLiteral("Form Load"));
    const QByteArray both = folder.read(logName);
    EXPECT_TRUE(both.startsWith(first)) << "the oldest entry stays first";
    EXPECT_TRUE(both.contains("imgSchTab0_Click\r\n\r\n\r\n\r\n-2147217900\r\n"))
        << "three empty lines between entries";
    EXPECT_TRUE(matchesWhole(both.mid(first.size()),
        entryPattern(
            QStringLiteral("-2147217900"), QStringLiteral("Syntax error\r\nin query"), QStringLiteral("Form Load"))));
}

TEST(ErrorLog, AppendsWithoutTouchingWhatTheOtherProgramWrote)
{
    TestProgramFolder folder;
    // Bytes that do not survive a decode and re-encode: a log read whole and written anew would
    // change them.
    const QByteArray earlier("\r\n1\r\n\xff\xfe caf\xe9\r\n");
    folder.write(logName, earlier);
    ErrorLog::WriteLog(QStringLiteral("entry"));
    EXPECT_EQ(folder.read(logName), earlier + "\r\nentry\r\n");
}

TEST(ErrorLog, UnwritableLogFailsTowardsTheCaller)
{
    TestProgramFolder folder;
    QDir(folder.path()).mkdir(logName); // a folder where the file should be
    EXPECT_THROW(ErrorLog::WriteLog(QStringLiteral("entry")), std::runtime_error);
}

} // namespace

#include "platform/ErrorLog.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>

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

// Session ids and tokens ride in queries, fragments and logins: the log keeps none of them.
TEST(ErrorLog, KeepsAnAddressAsSchemeHostAndPath)
{
    const struct {
        const char* written;
        const char* kept;
    } cases[] = {
        { "The page https://site.example/login.php?sid=ab12&t=9 did not answer within 30 seconds.",
            "The page https://site.example/login.php did not answer within 30 seconds." },
        { "Ended at http://127.0.0.1:8080/a/b#token=x.", "Ended at http://127.0.0.1:8080/a/b." },
        { "(see http://u:secret@site.example/p?q=1) and https://other.example/?x",
            "(see http://site.example/p) and https://other.example/" },
        { "file:///home/u/x.html?y=1\r\nnext line", "file:///home/u/x.html\r\nnext line" },
        { "No address? Nothing # changes.", "No address? Nothing # changes." },
        { "The page https://site.example/login.php? sid=ab12 did not answer.",
            "The page https://site.example/login.php did not answer." },
        { "The page https://site.example/my page?sid=ab12&t=9 did not answer.",
            "The page https://site.example/my page did not answer." },
        { "Ended at http://site.example/a;jsessionid=ab12.", "Ended at http://site.example/a." },
        { "Without an address a=1 stays.\r\nhttp://x.example/p\r\nb=2 on the next line too.",
            "Without an address a=1 stays.\r\nhttp://x.example/p\r\nb=2 on the next line too." },
        // A name set apart between isolates (FSI ... PDI): its address ends where the name does.
        { "the directory \"\xe2\x81\xa8\\u202E http://x.example/p?sid=1\xe2\x81\xa9\" yet",
            "the directory \"\xe2\x81\xa8\\u202E http://x.example/p\xe2\x81\xa9\" yet" },
        { "to \"\xe2\x81\xa8\\n http://u:pw@x.example/p a=1\xe2\x81\xa9\": no form",
            "to \"\xe2\x81\xa8\\n http://x.example/p\xe2\x81\xa9\": no form" },
    };
    for (const auto& c : cases) {
        TestProgramFolder folder;
        ErrorLog::WriteLog(QString::fromUtf8(c.written));
        EXPECT_EQ(folder.read(logName), QByteArray("\r\n") + c.kept + "\r\n") << c.written;
    }
}

// The entries name accounts, addresses and pages: a new log and an opened one are the owner's alone.
TEST(ErrorLog, OnlyTheOwnerMayReadTheLog)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions all = ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther;
    TestProgramFolder folder;
    const QString path = folder.filePath(logName);
    const mode_t umask = ::umask(0);
    ErrorLog::WriteLog(QStringLiteral("first"));
    ::umask(umask);
    EXPECT_EQ(QFile::permissions(path) & all, ownerOnly) << "made";

    QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ErrorLog::WriteLog(QStringLiteral("second"));
    EXPECT_EQ(QFile::permissions(path) & all, ownerOnly) << "opened";
    EXPECT_EQ(folder.read(logName), "\r\nfirst\r\n\r\nsecond\r\n");
}

TEST(ErrorLog, UnwritableLogFailsTowardsTheCaller)
{
    TestProgramFolder folder;
    QDir(folder.path()).mkdir(logName); // a folder where the file should be
    EXPECT_THROW(ErrorLog::WriteLog(QStringLiteral("entry")), std::runtime_error);
}

} // namespace

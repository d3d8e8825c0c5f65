#include "platform/Failure.h"
#include "platform/ErrorLog.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class SomeFailure final : public Failure {
public:
    using Failure::Failure;
};

TEST(ContinueAfterFailure, AFailingStatementIsSkippedAndTheRoutineGoesOn)
{
    QStringList done;
    const bool first = continueAfterFailure([&] { done << QStringLiteral("first"); });
    const bool second = continueAfterFailure([&] {
        done << QStringLiteral("second begun");
        throw SomeFailure(QStringLiteral("no file"));
        done << QStringLiteral("second ended");
    });
    const bool third = continueAfterFailure([&] { throw std::out_of_range("index"); });
    const bool fourth = continueAfterFailure([&] { done << QStringLiteral("fourth"); });

    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_TRUE(fourth);
    EXPECT_EQ(
        done, (QStringList { QStringLiteral("first"), QStringLiteral("second begun"), QStringLiteral("fourth") }));
}

// A failure that goes no further is written to the error log, named by the routine and the
// place of the call; a log that cannot be written stops nothing.
TEST(ContinueAfterFailure, ASwallowedFailureIsLoggedWithTheRoutineAndPlaceItCameFrom)
{
    TestProgramFolder folder;
    continueAfterFailure([] {});
    EXPECT_FALSE(QFile::exists(folder.filePath(ErrorLog::fileName()))) << "nothing failed, nothing logged";

    const int line = __LINE__ + 1;
    continueAfterFailure([] { throw SomeFailure(QStringLiteral("The directory list could not be read.")); });
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n0\r\nThe directory list could not be read.\r\n")))
        << log.toStdString();
    const QString source
        = QStringLiteral("::ContinueAfterFailure_ASwallowedFailureIsLoggedWithTheRoutineAndPlaceItCameFrom_Test::"
                         "TestBody (platform/FailureTest.cpp:%1)\r\n")
              .arg(line);
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nSource: ")) && log.contains(source)) << log.toStdString();

    QFile::remove(folder.filePath(ErrorLog::fileName()));
    QDir(folder.path()).mkdir(ErrorLog::fileName()); // a folder in the log's place
    bool after = false;
    EXPECT_FALSE(continueAfterFailure([] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(continueAfterFailure([&] { after = true; }));
    EXPECT_TRUE(after);
}

TEST(FailureText, IsTheTextAUserReadsForOursAndTheLibrarys)
{
    // Text outside Latin-1 must come back as it went in, not as its UTF-8 bytes.
    const QString text = QStringLiteral("Die Datei \u201Eü.mdb\u201C ist gesperrt");
    const SomeFailure ours(text);
    EXPECT_EQ(ours.text(), text);
    EXPECT_EQ(failureText(ours), text);
    EXPECT_EQ(failureText(std::invalid_argument("bad pattern")), QStringLiteral("bad pattern"));
}

} // namespace

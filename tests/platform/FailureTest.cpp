#include "platform/Failure.h"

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

/*
 * Tests RegExp: matching with UTF-16 positions, the case, global and multiline switches, the order
 * alternatives are tried in, literal replacement and failure on an invalid pattern.
 */
#include "platform/RegExp.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RegExp, MatchesReportUtf16PositionsAndHonourTheSwitches)
{
    RegExp re(QStringLiteral("b+"), true, true);
    // Positions count UTF-16 units: é is 0, the emoji takes 1 and 2, a is 3, "Bb" starts at 4 and
    // the last b is at 7.
    const auto matches = re.execute(QStringLiteral("\u00E9\U0001F600aBbcb"));
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].value, QStringLiteral("Bb"));
    EXPECT_EQ(matches[0].firstIndex, 4); // the emoji counts two units
    EXPECT_EQ(matches[0].length, 2);
    EXPECT_EQ(matches[1].firstIndex, 7);

    re.global = false;
    // With global off, matching stops after the first match.
    EXPECT_EQ(re.execute(QStringLiteral("b b")).size(), 1);
    re.ignoreCase = false;
    EXPECT_FALSE(re.test(QStringLiteral("BBB")));
}

TEST(RegExp, AlternativesAreTriedLeftToRight)
{
    // The first alternative that matches wins, even though "ab" would be longer.
    const auto matches = RegExp(QStringLiteral("a|ab"), false, true).execute(QStringLiteral("ab"));
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].value, QStringLiteral("a"));
}

TEST(RegExp, MultilineSeesCrLfLineEnds)
{
    RegExp re(QStringLiteral("^b$"), false, true);
    // Without multiline, ^ and $ anchor to the whole string; with it, CR LF and a lone CR both end
    // lines.
    EXPECT_FALSE(re.test(QStringLiteral("a\r\nb\r\nc")));
    re.multiline = true;
    EXPECT_TRUE(re.test(QStringLiteral("a\r\nb\r\nc")));
    EXPECT_TRUE(re.test(QStringLiteral("a\rb")));
}

TEST(RegExp, ReplaceIsLiteralAndOnePass)
{
    // The replacement is inserted as written, so "$1" is not a group reference: "aAb" becomes
    // "$1a$1ab".
    EXPECT_EQ(RegExp(QStringLiteral("a"), true, true).replace(QStringLiteral("aAb"), QStringLiteral("$1a")),
        QStringLiteral("$1a$1ab"));
    EXPECT_EQ(RegExp(QStringLiteral("a"), true, false).replace(QStringLiteral("aA"), QStringLiteral("x")),
        QStringLiteral("xA"));
}

TEST(RegExp, InvalidPatternFailsEveryUse)
{
    // Building the object with a bad pattern does not throw; every later use does.
    const RegExp re(QStringLiteral("f(x"), true, true);
    EXPECT_THROW(re.test(QStringLiteral("f(x")), std::invalid_argument);
    EXPECT_THROW(re.execute(QStringLiteral("f(x")), std::invalid_argument);
}

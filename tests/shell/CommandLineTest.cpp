/*
 * Checks ProjectPathFromArguments against a table of command lines, one generated test per Case.
 * Each Case holds the arguments and the path expected back. Together the rows fix the rules the
 * function keeps: the arguments are joined with single blanks, one leading and one trailing quote
 * are dropped, and only a result ending in lowercase .vlr is returned, anything else giving an
 * empty string.
 */
#include "shell/Main.h"

#include <gtest/gtest.h>

namespace {

// name becomes the generated test's suffix through the lambda at the end of the instantiation, so
// each name must be unique and usable as a test name.
struct Case {
    const char* name;
    QStringList arguments;
    QString expected;
};

class ProjectPathFromArguments : public testing::TestWithParam<Case> { };

TEST_P(ProjectPathFromArguments, KeepsOnlyAVlrPath)
{
    EXPECT_EQ(::ProjectPathFromArguments(GetParam().arguments).toStdString(), GetParam().expected.toStdString());
}

const QString quote = QStringLiteral("\"");

INSTANTIATE_TEST_SUITE_P(CommandLine, ProjectPathFromArguments,
    testing::Values(
        Case { "QuotedPathLosesItsQuotes", { quote + QStringLiteral("/home/u/My Projects/a b.vlr") + quote },
            QStringLiteral("/home/u/My Projects/a b.vlr") },
        Case { "PlainPathUnchanged", { QStringLiteral("/home/u/a.vlr") }, QStringLiteral("/home/u/a.vlr") },
        Case { "OnlyLeadingQuoteRemoved", { quote + QStringLiteral("/a.vlr") }, QStringLiteral("/a.vlr") },
        Case { "OnlyTrailingQuoteRemoved", { QStringLiteral("/a.vlr") + quote }, QStringLiteral("/a.vlr") },
        Case { "CapitalExtensionIgnored", { QStringLiteral("/a.VLR") }, QString() },
        Case { "MixedCaseExtensionIgnored", { QStringLiteral("/a.Vlr") }, QString() },
        Case { "OtherExtensionIgnored", { QStringLiteral("/a.xml") }, QString() },
        Case { "QuotedPathThenBlankIgnored", { quote + QStringLiteral("/a.vlr") + quote + QStringLiteral(" ") },
            QString() },
        Case { "TwoQuotedPathsLoseOnlyOuterQuotes",
            { quote + QStringLiteral("/a.vlr") + quote, quote + QStringLiteral("/b.vlr") + quote },
            QStringLiteral("/a.vlr\" \"/b.vlr") },
        Case { "ArgumentsJoinedWithBlanks", { QStringLiteral("/home/u/My"), QStringLiteral("Project.vlr") },
            QStringLiteral("/home/u/My Project.vlr") },
        Case { "EmptyCommandLine", {}, QString() }, Case { "OnlyAQuote", { quote }, QString() }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

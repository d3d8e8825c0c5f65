/*
 * Tests reading the writer settings from an XML file and turning a sentences-per-search value into
 * a limit. Each case writes the same file again, reads it and compares both fields with what the
 * reader must give back.
 */
#include "writer/WriterOptions.h"

#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using WriterOptions::readWriterSettings;

TEST(WriterSettings, ValuesMatchOnlyExactly)
{
    TestProgramFolder folder;
    const struct {
        QByteArray xml;
        const char16_t* language;
        const char16_t* count;
    } cases[] = {
        { "<Settings><Language>German</Language><SentencesPerSearch>100</SentencesPerSearch></Settings>", u"German",
            u"100" },
        { "<Any><SentencesPerSearch>50</SentencesPerSearch></Any>", u"", u"50" },
        { "<R><Language>english</Language><SentencesPerSearch> Maximum</SentencesPerSearch></R>", u"", u"" },
        { "<R><Language> English</Language><SentencesPerSearch>Maximum</SentencesPerSearch></R>", u"", u"Maximum" },
        { "<R><Language>Fin<b>nish</b></Language></R>", u"Finnish", u"" },
        { "<R><Language>Dutch</Language><Language>French</Language></R>", u"Dutch", u"" },
        { "<R><Language>Dutch</Language", u"", u"" },
        { "", u"", u"" },
    };
    for (const auto& c : cases) {
        folder.write(QStringLiteral("Settings.xml"), c.xml);
        const auto settings = readWriterSettings(folder.filePath(QStringLiteral("Settings.xml")));
        EXPECT_EQ(settings.language, QString::fromUtf16(c.language)) << c.xml.constData();
        EXPECT_EQ(settings.sentencesPerSearch, QString::fromUtf16(c.count)) << c.xml.constData();
    }
    // A file that does not exist gives empty values.
    const auto missing = readWriterSettings(folder.filePath(QStringLiteral("none.xml")));
    EXPECT_TRUE(missing.language.isEmpty() && missing.sentencesPerSearch.isEmpty());
}

TEST(WriterSettings, SentenceLimits)
{
    EXPECT_EQ(WriterOptions::sentenceLimit(QStringLiteral("50")), 50);
    EXPECT_EQ(WriterOptions::sentenceLimit(QStringLiteral("100")), 100);
    // "Maximum" stands for a limit of 30000; numbers stand for themselves.
    EXPECT_EQ(WriterOptions::sentenceLimit(QStringLiteral("Maximum")), 30000);
}

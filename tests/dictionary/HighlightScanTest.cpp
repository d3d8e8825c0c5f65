#include "dictionary/HighlightScan.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "platform/RichTextBox.h"

#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace SpinnerColors;

namespace {

struct Scanned
{
    DictionaryFixture folder;
    RichTextBox article;
    QStringList colBuffer;
    QStringList colWrdsinBlue;

    void scan(const QString &text)
    {
        article.setText(text);
        rescan();
    }
    void rescan() { HighlightScan::run(article, colBuffer, colWrdsinBlue); }

    QString looks() const { return ::looks(article); }
    void choose(const char *key)
    {
        modSynonyms::AddReplacement(folder.storePath(), QString::fromLatin1(key), QStringLiteral("x"));
        modSynonyms::AddSynonymToReplacement(folder.storePath(), QString::fromLatin1(key), QStringLiteral("y"));
    }
};

QString item(const char *text, int first, int afterLast)
{
    return blueItem(QString::fromUtf8(text), first, afterLast);
}

} // namespace

TEST(HighlightScan, SkipRulesAndLooks)
{
    const struct
    {
        const char *text;
        const char *looks;
    } cases[] = {
        {"well-known", "kkkkkkkkkk"},
        {"Great! Great. Great,", "kkkkkkkbbbbbkkbbbbbk"},
        {"-well well@ well*", "kkkkkkkkkkkkkkkkk"},
        {"great", "bbbbb"},
        {"go in a hurry", "kkkBBBBBBBBBB"},
        {"greatly bigger", "kkkkkkkkkkkkkk"},
        {"a\r\nbig", "kkkbbb"},
    };
    for (const auto &c : cases) {
        Scanned s;
        s.scan(QString::fromUtf8(c.text));
        EXPECT_EQ(s.looks(), QString::fromLatin1(c.looks)) << c.text;
        EXPECT_TRUE(s.article.locked());
    }
}

TEST(HighlightScan, EveryOccurrenceIsRecorded)
{
    Scanned s;
    s.scan(QStringLiteral("Quick quick quick"));
    EXPECT_EQ(s.looks(), QStringLiteral("bbbbbkbbbbbkbbbbb"));
    const QString line = QStringLiteral("quick/fast/rapid/in a hurry\r\n");
    EXPECT_EQ(s.colBuffer, (QStringList{line, line, line}));
    EXPECT_EQ(s.colWrdsinBlue, (QStringList{item("Quick", 1, 6), item("quick", 7, 12), item("quick", 13, 18)}));
}

TEST(HighlightScan, ChosenOccurrencesArePurpleAndNotBlueItems)
{
    Scanned s;
    s.choose("5_10");
    s.scan(QStringLiteral("The school school"));
    EXPECT_EQ(s.looks(), QStringLiteral("bbbkppppppkbbbbbb"));
    EXPECT_EQ(s.colWrdsinBlue, (QStringList{item("school", 12, 18), item("The", 1, 4)})) << "in head order";
    s.rescan();
    EXPECT_EQ(s.colWrdsinBlue.size(), 2) << "a second scan adds no item twice";
    s.colWrdsinBlue.append(QStringLiteral("oldæ1_2"));
    modSynonyms::ClearReplacements(s.folder.storePath());
    s.rescan();
    EXPECT_FALSE(s.colWrdsinBlue.contains(QStringLiteral("oldæ1_2"))) << "an empty store starts from empty";
    EXPECT_EQ(s.looks(), QStringLiteral("bbbkbbbbbbkbbbbbb"));
}

TEST(HighlightScan, LaterHeadsWinOverlapsExceptInsideAPurplePhrase)
{
    Scanned s;
    s.choose("1_5");
    s.scan(QStringLiteral("quick brown"));
    EXPECT_EQ(s.looks(), QStringLiteral("BBBBBBBBBBB")) << "quick brown comes after quick";
    EXPECT_EQ(s.colBuffer.size(), 2);

    s.folder.write(QStringLiteral("synonyms.syn"), "quick brown\r\nquick\r\n");
    s.rescan();
    EXPECT_EQ(s.looks(), QStringLiteral("PPPPPBBBBBB"));

    s.choose("1_11");
    s.folder.write(QStringLiteral("synonyms.syn"), "quick brown\r\nquick\r\n");
    s.rescan();
    EXPECT_EQ(s.looks(), QStringLiteral("PPPPPPPPPPP"));
    EXPECT_EQ(s.colBuffer, (QStringList{QStringLiteral("quick brown/tawny\r\n"), QStringLiteral("quick/fast/rapid/in a hurry\r\n"),
                                        QStringLiteral("quick/ fast /rapid\r\n")}))
        << "inside a purple phrase every line of the word is kept";
}

TEST(HighlightScan, HeadsWithoutLinesOrWithBlankLinesAndMissingFiles)
{
    Scanned s;
    s.folder.write(QStringLiteral("synonyms.syn"), "\r\nwell\r\norphan\r\ngreat\r\n");
    s.folder.write(QStringLiteral("gsynonyms.syn"), "\r\ngreat/grand\r\n");
    s.scan(QStringLiteral("orphan well great"));
    EXPECT_EQ(s.looks(), QStringLiteral("kkkkkkkbbbbkbbbbb")) << "blank lines are passed over";

    s.folder.write(QStringLiteral("synonyms.syn"), "well\r\nnowhere\r\ngreat\r\n");
    QFile::remove(s.folder.filePath(QStringLiteral("nsynonyms.syn")));
    s.article.setText(QStringLiteral("well nowhere great"));
    EXPECT_THROW(s.rescan(), std::runtime_error);
    EXPECT_EQ(s.looks(), QStringLiteral("bbbbkkkkkkkkkkkkkk"));
    EXPECT_TRUE(s.article.locked());
}

TEST(HighlightScan, LongArticlesAreScannedWhole)
{
    Scanned s;
    const QString filler = QStringLiteral("x ").repeated(20000);
    s.scan(filler + QStringLiteral("zebra 3d"));
    EXPECT_EQ(s.colWrdsinBlue, (QStringList{item("zebra", 40001, 40006), item("3d", 40007, 40009)}));
}

/*
 * Checks how a ResearchStore keeps page text and turns it into a harvest. Each case saves pages
 * with SaveResearchPage(keywords, text, page index), which makes the store's folder on the first
 * save. It then calls HarvestResearch(keyword, page count, sub-topics, ticked languages, harvest).
 * The checks cover the pooled sentences, the researchFound flag, the sub-topic list and whether
 * the folder still exists. The folder is expected to go away both when a harvest runs and when the
 * store is destroyed without one.
 */
#include "writer/ResearchStore.h"

#include <QDir>
#include <QFile>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The pilcrow splits sentences inside a page's text and, in the pool, splits the page index from
// its sentence.
const QString Sep = QStringLiteral("\u00b6");
const QString CrLf = QStringLiteral("\r\n");

// Sentences as the extraction lays them out: CR LF before each, "¶" between them.
QString sentenceText(const QStringList& sentences)
{
    QStringList withBreaks;
    for (const QString& s : sentences)
        withBreaks.append(CrLf + s);
    // For { "A", "B" } this gives "\r\nA¶\r\nB"; the harvest is expected to drop the CR LF pairs.
    return withBreaks.join(Sep);
}

TEST(ResearchStore, HarvestsStoredPagesInIndexOrderAndRemovesTheFolder)
{
    ResearchStore store;
    store.SaveResearchPage(QString(), sentenceText({ QStringLiteral("Fourth page sentence.") }), 4);
    store.SaveResearchPage(QString(), sentenceText({ QStringLiteral("First one."), QStringLiteral("First two.") }), 1);
    // Index 2 is saved twice. Only the later text, "Second page.", reaches the pool, so a later
    // save replaces the earlier one.
    store.SaveResearchPage(QStringLiteral("old"), sentenceText({ QStringLiteral("Replaced.") }), 2);
    store.SaveResearchPage(QString(), sentenceText({ QStringLiteral("Second page.") }), 2);
    const QString folder = store.folder();
    ASSERT_TRUE(QDir(folder).exists());
    // Each page is kept in its own file, named after its index.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("temp4.xml"))));

    QStringList subTopics;
    Harvest harvest;
    // Index 3 was never saved, so it adds nothing. Pages come out by index, not in the order they
    // were saved (4, 1, 2).
    store.HarvestResearch(QStringLiteral("dogs"), 5, subTopics, { ResearchLanguage::English }, harvest);
    EXPECT_EQ(harvest.sentencePool,
        (QStringList { QStringLiteral("1") + Sep + QStringLiteral("First one."),
            QStringLiteral("1") + Sep + QStringLiteral("First two."),
            QStringLiteral("2") + Sep + QStringLiteral("Second page."),
            QStringLiteral("4") + Sep + QStringLiteral("Fourth page sentence.") }));
    EXPECT_TRUE(harvest.researchFound);
    EXPECT_TRUE(subTopics.isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(ResearchStore, CleansSentencePiecesAndSkipsShortOnes)
{
    ResearchStore store;
    // Pieces shorter than three characters ("ab" and the empty one) are skipped, judged before
    // cleaning; the three tabs pass that test and leave an empty sentence, "3¶". In the long piece
    // a CR LF pair becomes one blank, while a lone tab, CR or LF is removed. Runs of blanks shrink
    // to one and the ends are trimmed.
    const QString paragraph = QStringLiteral("ab") + Sep + QStringLiteral("abc") + Sep + QString() + Sep
        + QStringLiteral("  two\r\nlines  and   blanks\ttab\rcr\nlf ") + Sep + QStringLiteral("\t\t\t");
    store.SaveResearchPage(QString(), paragraph, 3);
    QStringList subTopics;
    Harvest harvest;
    store.HarvestResearch(QStringLiteral("x"), 4, subTopics, {}, harvest);
    EXPECT_EQ(harvest.sentencePool,
        (QStringList { QStringLiteral("3") + Sep + QStringLiteral("abc"),
            QStringLiteral("3") + Sep + QStringLiteral("two lines and blankstabcrlf"), QStringLiteral("3") + Sep }));
}

TEST(ResearchStore, SuggestsMetaKeywordsThatThePagesMention)
{
    ResearchStore store;
    const QString fortyNine(49, QLatin1Char('q'));
    // "DOG TRAINING", "training" and "leash" do not appear in this page's text, and the empty
    // entry is skipped. "clicker games" is trimmed and matches "Clicker Games" without regard to
    // case. The 49-character word is listed twice but suggested once.
    store.SaveResearchPage(QStringLiteral("DOG TRAINING,training, clicker games ,,leash,") + fortyNine
            + QLatin1Char(',') + QLatin1Char(' ') + fortyNine + QLatin1Char(',') + QString(50, QLatin1Char('w')),
        sentenceText({ QStringLiteral("Try Clicker Games with a ") + fortyNine + QStringLiteral(" now.") }), 1);
    store.SaveResearchPage(
        QStringLiteral("clicker games, puppy"), sentenceText({ QStringLiteral("A puppy sleeps.") }), 2);
    QStringList subTopics { QStringLiteral("Puppy") };
    Harvest harvest;
    store.HarvestResearch(QStringLiteral("Dog Training"), 3, subTopics, { ResearchLanguage::German }, harvest);
    // Existing entries stay first, then come the ticked languages' section words, then the
    // suggested keywords in the order they were found.
    const QStringList expected = QStringList { QStringLiteral("Puppy") }
        + harvestSectionWords({ ResearchLanguage::German })
        + QStringList { QStringLiteral("clicker games"), fortyNine };
    EXPECT_EQ(subTopics, expected);
}

TEST(ResearchStore, AHarvestWithoutPagesStillAppendsSectionWords)
{
    ResearchStore store;
    QStringList subTopics;
    Harvest harvest;
    store.HarvestResearch(QStringLiteral("x"), 1, subTopics, { ResearchLanguage::Dutch }, harvest);
    EXPECT_TRUE(harvest.sentencePool.isEmpty());
    EXPECT_FALSE(harvest.researchFound);
    EXPECT_EQ(subTopics, sectionWords(ResearchLanguage::Dutch));
    // Without a save no folder is ever made.
    EXPECT_TRUE(store.folder().isEmpty());
}

TEST(ResearchStore, EachStoreHasItsOwnPrivateFolder)
{
    ResearchStore first;
    ResearchStore second;
    first.SaveResearchPage(QString(), sentenceText({ QStringLiteral("From the first run.") }), 1);
    second.SaveResearchPage(QString(), sentenceText({ QStringLiteral("From the second run.") }), 2);
    EXPECT_NE(first.folder(), second.folder());
    // Neither the group nor others may read the folder.
    EXPECT_EQ(QFile(first.folder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QStringList subTopics;
    Harvest harvest;
    second.HarvestResearch(QStringLiteral("x"), 2, subTopics, {}, harvest);
    // The second store's harvest sees only its own page.
    EXPECT_EQ(harvest.sentencePool, QStringList { QStringLiteral("2") + Sep + QStringLiteral("From the second run.") });
}

TEST(ResearchStore, AStoreDroppedBeforeItsHarvestLeavesNothing)
{
    QString left;
    {
        ResearchStore dropped;
        dropped.SaveResearchPage(QString(), QStringLiteral("abc"), 1);
        left = dropped.folder();
    }
    EXPECT_FALSE(left.isEmpty());
    // Destroying the store without a harvest removes its folder as well.
    EXPECT_FALSE(QDir(left).exists());
}

} // namespace

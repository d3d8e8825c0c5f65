/*
 * Checks three pieces of the submitter's window logic without building a window: the text offered
 * to the article editor from a writer's preview, the pane band's height trade when its bar is
 * dragged, and the per-article memory of directories that were checked automatically. The first
 * two run a table of cases in one loop.
 */
#include "submitter/ArticleSelector.h"
#include "submitter/AutoCheckedMarks.h"
#include "submitter/PaneSplitter.h"

#include <gtest/gtest.h>

TEST(ArticleSelector, TheOfferCutsTheWordCountHeaderAndLeadingBlankLines)
{
    struct Case {
        const char* preview;
        const char* offered;
    };
    // Only a header spelled "(Words" is cut, so the lower-case one stays whole. Blank lines are
    // cut when they end in "\r\n", so a lone "\n" and a leading tab stay as typed.
    const Case cases[] = {
        { "(Words 5)\r\n\r\n  \r\nBody", "Body" },
        { "(Words 2)\r\n\r\nTwo words", "Two words" },
        { "First line\r\nSecond", "First line\r\nSecond" },
        { "\r\n  \r\n Text", "Text" },
        { "\tTabbed", "\tTabbed" },
        { "\n Lone", "\n Lone" },
        { "(Words 0)\r\n\r\n", "" },
        { "(Words 0)", "" },
        { "(words 1)\r\n\r\nx", "(words 1)\r\n\r\nx" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArticleSelector::offeredWriterText(QString::fromUtf8(c.preview)), QString::fromUtf8(c.offered))
            << c.preview;
}

TEST(PaneBand, NeitherPaneGetsDownToFiftyTwips)
{
    struct Case {
        int listHeight;
        int browserHeight;
        int y;
        bool moves;
    };
    // A step that leaves either pane at 50 twips is refused. A list of 100 moved by -50 would end
    // at 50 and stays; moved by -49 it ends at 51. A zero step reports no move.
    const Case cases[] = {
        { 100, 3660, -50, false }, // the list would be exactly 50 high
        { 100, 3660, -49, true },
        { 50, 3660, -1, false },
        { 2535, 100, 50, false }, // the browser would be exactly 50 high
        { 2535, 100, 49, true },
        { 2535, 3660, 0, false },
        { 2535, 3660, -2000, true },
    };
    for (const Case& c : cases) {
        PaneBand band;
        band.listHeight = c.listHeight;
        band.browserHeight = c.browserHeight;
        const PaneBand before = band;
        EXPECT_EQ(band.dragStep(c.y), c.moves) << c.listHeight << " " << c.browserHeight << " " << c.y;
        // A refused step must leave every height and position as it was.
        const int moved = c.moves ? c.y : 0;
        EXPECT_EQ(band.listHeight, before.listHeight + moved);
        EXPECT_EQ(band.browserHeight, before.browserHeight - moved);
        EXPECT_EQ(band.browserTop, before.browserTop + moved);
        // The band keeps its inner distances.
        EXPECT_EQ(band.frame1Top - band.frameUpTop, 80);
        EXPECT_EQ(band.frameDownTop - band.frameUpTop, 800);
        EXPECT_EQ(band.browserTop - band.frameUpTop, 840);
    }
}

TEST(AutoCheckedMarks, AreRememberedPerArticle)
{
    // A repeated directory is kept once, in the order it was first remembered.
    AutoCheckedMarks marks;
    const Store::ArticleId article(3);
    marks.remember(article, Store::DirectoryId(10));
    marks.remember(article, Store::DirectoryId(10));
    marks.remember(article, Store::DirectoryId(11));
    EXPECT_EQ(marks.idsFor(article), (QList<Store::DirectoryId> { Store::DirectoryId(10), Store::DirectoryId(11) }));
    EXPECT_TRUE(marks.idsFor(Store::ArticleId(4)).isEmpty());
}

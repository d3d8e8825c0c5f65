/*
 * Tests for SpunArticleHandOver, which passes spun articles on to the article submitter. The pure
 * helpers are checked first: `choose`, which limits how many articles can be chosen at once, and
 * `uniqueTitle`, which renames a taken title. Then `handOver` reads each chosen article's file and
 * stores it as a new row in a copy of the program's database, reporting to a FakeSubmitter that
 * records what it is told. The last tests drive the same path through the submit picture of
 * frmSpinnedArticles.
 */
#include "platform/Db.h"
#include "spinner/SpunArticleHandOver.h"
#include "spinner/frmSpinnedArticles.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/Records.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using SpunArticleHandOver::Listed;

// The submitter as the hand-over sees it, over the real database: its selector lists the
// stored titles.
class FakeSubmitter final : public SpunArticleReceiver {
public:
    // Starts at "7" so a test can see markNewArticle set it to "0".
    QString Label1 = QStringLiteral("7");
    // Filled only by FillArticleCombo, which reads every stored title back through
    // Class1::GetArticleName.
    QStringList titles;
    QString selectorText;
    // One entry per showStoredArticle call, in call order; it gets an empty string when the id
    // finds no stored article.
    QStringList madeCurrent;
    int shownWithoutOffer = 0;

    QStringList articleTitles() const override { return titles; }
    void markNewArticle() override { Label1 = QStringLiteral("0"); }
    void FillArticleCombo() override
    {
        titles.clear();
        Class1 reader;
        for (const Store::ArticleItem& item : reader.GetArticleName())
            titles.append(item.title);
    }
    void showStoredArticle(Store::ArticleId article) override
    {
        const std::optional<Store::Article> stored = Class1().GetArticleDetails(article);
        selectorText = stored ? stored->strArticleTitle : QString();
        madeCurrent.append(selectorText);
    }
    void showSubmitterWithoutOffer() override { ++shownWithoutOffer; }
};

// Lists Article1 to Article`count` and ticks the first `ticked` of them.
QList<Listed> listed(int count, int ticked)
{
    QList<Listed> items;
    for (int k = 1; k <= count; ++k)
        items.append({ QStringLiteral("Article%1").arg(k), k <= ticked });
    return items;
}

struct StoredArticle {
    QString title;
    QString body;
};

// Reads tArticle directly, ordered by intArtId, so the rows come back in the order they were
// stored.
QList<StoredArticle> storedArticles()
{
    Db::Session session(Store::OpenLocalConnection());
    QList<StoredArticle> out;
    for (const Db::Row& row :
        session.run(QStringLiteral("select strArtTitle, strArtBody from tArticle order by intArtId")).rows)
        out.append({ row.text(QStringLiteral("strArtTitle")), row.text(QStringLiteral("strArtBody")) });
    return out;
}

} // namespace

TEST(SpunArticleHandOver, ChoosesAtMostTwentyArticles)
{
    struct Case {
        int count;
        int ticked;
        bool checkAll;
        int chosen;
        const char* refusal;
    };
    // With checkAll set, every listed article counts as chosen; otherwise only the ticked ones
    // count. More than 20 chosen, or none, gives a refusal and an empty choice.
    const Case cases[] = {
        { 20, 20, true, 20, "" },
        { 21, 21, true, 0, "Only 20 articles can be selected in single instance." },
        { 25, 20, false, 20, "" },
        { 25, 21, false, 0, "Only 20 articles can be selected in single instance." },
        { 3, 0, false, 0, "Please select article to proceed." },
        { 3, 1, false, 1, "" },
    };
    for (const Case& c : cases) {
        const auto choice = SpunArticleHandOver::choose(listed(c.count, c.ticked), c.checkAll);
        EXPECT_EQ(choice.names.size(), c.chosen) << c.count << " " << c.ticked;
        EXPECT_EQ(choice.refusal, QString::fromUtf8(c.refusal)) << c.count << " " << c.ticked;
    }
}

TEST(SpunArticleHandOver, ATakenTitleBecomesOneMoreThanTheLargestArticleNumber)
{
    const QStringList selector { QStringLiteral("Article1"), QStringLiteral("Article2"), QStringLiteral("My dog") };
    struct Case {
        const char* title;
        QStringList selector;
        const char* stored;
    };
    // A title not in the selector is kept. A taken title becomes one more than the largest
    // "ArticleN" number in the selector: Article1 and Article2 give Article3, and Article9 gives
    // Article10, because the numbers compare as numbers. "Articles on dogs" adds no number, so
    // taking Article1 there gives Article2.
    const Case cases[] = {
        { "Article1", selector, "Article3" },
        { "Article4", selector, "Article4" },
        { "My dog", selector, "Article3" },
        { "Article2", { QStringLiteral("Article9"), QStringLiteral("Article2") }, "Article10" },
        { "Article1", { QStringLiteral("Article1"), QStringLiteral("Articles on dogs") }, "Article2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpunArticleHandOver::uniqueTitle(QString::fromUtf8(c.title), c.selector), QString::fromUtf8(c.stored))
            << c.title;
}

TEST(SpunArticleHandOver, StoresEachArticleAsANewOneAndMakesItCurrent)
{
    // The folder gets a copy of the database; its tArticle table starts with no rows, as the row
    // count below shows.
    TestProgramFolder folder({ QStringLiteral("Brenholt.mdb") });
    FakeSubmitter submitter;
    // The selector must be filled first, since uniqueTitle compares against the titles the
    // submitter lists.
    submitter.FillArticleCombo();
    folder.write(QStringLiteral("Articles/Article1.rtf"), "First body\r\n");
    folder.write(QStringLiteral("Articles/Article2.rtf"), "Second body\r\n");

    // Article1 is stored first, so the second hand-over of it must take a new number.
    const QStringList stored = SpunArticleHandOver::handOver(submitter,
        { QStringLiteral("Article1"), QString(), QStringLiteral("Article1"), QStringLiteral("Article2") },
        ArticleFiles::Format::RichText);

    // Traced in order: Article1 is stored as Article1, and the empty name is skipped. The second
    // Article1 is taken, so it becomes Article2 with the first body. Article2 is then taken too,
    // so it becomes Article3 with the body of Article2.rtf. The result lists the stored titles,
    // while each body comes from the listed name's file.
    EXPECT_EQ(
        stored, (QStringList { QStringLiteral("Article1"), QStringLiteral("Article2"), QStringLiteral("Article3") }));
    const QList<StoredArticle> rows = storedArticles();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].title, QStringLiteral("Article3"));
    EXPECT_EQ(rows[2].body, QStringLiteral("Second body\r\n"));
    EXPECT_EQ(submitter.Label1, QStringLiteral("0"));
    // Each stored article is made current once, in storing order, and each lookup by its new id
    // finds its title.
    EXPECT_EQ(submitter.madeCurrent, stored);
}

TEST(SpunArticleHandOver, AMissingFileFailsAndKeepsWhatWasStored)
{
    TestProgramFolder folder({ QStringLiteral("Brenholt.mdb") });
    FakeSubmitter submitter;
    // Only Article1 has a file. Article2 therefore fails after Article1 is already stored, and
    // that row is not taken back.
    folder.write(QStringLiteral("Articles/Article1.txt"), "Body\r\n");
    EXPECT_ANY_THROW(SpunArticleHandOver::handOver(
        submitter, { QStringLiteral("Article1"), QStringLiteral("Article2") }, ArticleFiles::Format::Text));
    EXPECT_EQ(storedArticles().size(), 1);
}

namespace {

// One store entry, 5_9, with two values. `possible` and `toList` are both the requested count, so
// the window lists that many articles.
SpunArticlesInput spunInput(int toList, SpunArticleReceiver* submitter)
{
    SpunArticlesInput in;
    in.article = QStringLiteral("The quick dog.");
    in.store = ReplacementSnapshot({ { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } } });
    in.possible = toList;
    in.toList = toList;
    in.submitter = submitter;
    return in;
}

// Needs at least `count` rows in the list.
void tickFirst(frmSpinnedArticles& window, int count)
{
    for (int i = 0; i < count; ++i)
        window.lvwArticleList->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

} // namespace

TEST(SpunArticleHandOver, TheSubmitPictureHandsOverOneArticleAndShowsTheSubmitter)
{
    TestProgramFolder folder({ QStringLiteral("Brenholt.mdb") });
    ScriptedMessages messages;
    FakeSubmitter submitter;
    frmSpinnedArticles window(spunInput(3, &submitter));
    tickFirst(window, 1);

    // Emits the picture's clicked signal directly, as a click would.
    window.imgSubmitArticles->clicked();

    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Articles added Successfully.") });
    EXPECT_EQ(storedArticles().size(), 1);
    EXPECT_EQ(submitter.selectorText, QStringLiteral("Article1"));
    EXPECT_EQ(submitter.shownWithoutOffer, 1);
    // A successful hand-over closes the dialog as accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(SpunArticleHandOver, TwentyFiveListedAreRefusedAllAtOnceButTwentyTickedGoThrough)
{
    TestProgramFolder folder({ QStringLiteral("Brenholt.mdb") });
    ScriptedMessages messages;
    FakeSubmitter submitter;
    frmSpinnedArticles window(spunInput(25, &submitter));

    // With Check1 set, all 25 listed articles count as chosen, so the choice is refused before
    // anything is stored. The window and the picture stay enabled, which allows a second try.
    window.Check1->setChecked(true);
    window.imgSubmitArticles->clicked();
    EXPECT_EQ(messages.shown.value(0), QStringLiteral("Only 20 articles can be selected in single instance."));
    EXPECT_TRUE(storedArticles().isEmpty());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.imgSubmitArticles->isEnabled());

    window.Check1->setChecked(false);
    // With Check1 cleared, only the 20 ticked rows are chosen, which is within the limit. The last
    // one made current is Article20.
    tickFirst(window, 20);
    window.imgSubmitArticles->clicked();
    EXPECT_EQ(storedArticles().size(), 20);
    EXPECT_EQ(submitter.selectorText, QStringLiteral("Article20"));
    EXPECT_EQ(submitter.shownWithoutOffer, 1);
}

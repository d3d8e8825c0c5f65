/*
 * Checks the directory search box against a list whose rows 1 to n hold the ids 1 to n, so
 * selected rows compare directly with hit ids. The fixture fills the list, opens the box through
 * ShowSearch and types into it. The tests press FindNextDirectory or send keys, then read the
 * list's selection and the rows it was asked to show, the messages shown, and the box's LastHit,
 * HitCount and read-only state. One QPointer tracks the box the fixture last opened, so a box a
 * test deleted or closed is never deleted again.
 */
#include "DialogFixture.h"

#include "dialogs/frmSearch.h"

#include <QLineEdit>
#include <QTest>

namespace {

// A directory list of the given names, rows 1 to n of the directories 1 to n, with nothing
// behind it in the database.
class frmSearchTest : public DialogTest {
protected:
    // The QPointer turns null once the box is deleted, whether by a test or by a deferred delete
    // after closing, so only a box that is still alive is deleted here.
    ~frmSearchTest() override
    {
        if (m_search)
            delete m_search;
    }
    void list(std::initializer_list<const char*> names)
    {
        QList<Store::DirectoryListing> listings;
        for (const char* name : names) {
            Store::DirectoryListing& listing = listings.emplace_back();
            // The id is read after emplace_back, so the first name gets id 1 and the n-th gets id
            // n, matching its row.
            listing.id = Store::DirectoryId(listings.size());
            listing.name = QString::fromUtf8(name);
        }
        submitter.show(listings);
    }
    frmSearch& open()
    {
        m_search = frmSearch::ShowSearch(submitter, nullptr);
        return *m_search;
    }
    void search(frmSearch& box, const char* text)
    {
        // A search with text leaves the box read-only, as the table test checks. Clearing it
        // returns the box to its state before any search.
        box.txtSearch->setReadOnly(false);
        box.txtSearch->setText(QString::fromUtf8(text));
    }

private:
    QPointer<frmSearch> m_search;
};

TEST_F(frmSearchTest, EachPressSelectsTheNextNameThatBeginsWithTheTextInEitherCase)
{
    list({ "Alpha", "Beta", "ezine Hub", "Gamma", "Delta", "Omega", "EZINE depot", "Zed" });
    // Rows chosen beforehand, to show that opening the box clears them.
    submitter.selected = { 2, 5 };
    frmSearch& box = open();
    EXPECT_TRUE(submitter.selected.isEmpty()) << "opening deselects the list";

    // "Ezine" matches row 3 ("ezine Hub") and row 7 ("EZINE depot") despite their different case,
    // and skips every other row.
    search(box, "Ezine");
    box.FindNextDirectory();
    EXPECT_EQ(submitter.selected, QSet<int> { 3 });
    submitter.selected.insert(1); // a row the user clicked meanwhile
    box.FindNextDirectory();
    EXPECT_EQ(submitter.selected, QSet<int> { 7 }) << "a hit replaces the selection";
    EXPECT_EQ(submitter.shownRows, (QList<int> { 3, 7 }));
    EXPECT_TRUE(messages.shown.isEmpty());
    // Both presses come after the last hit, and each shows the message again. LastHit stays at row
    // 7 and is not reset.
    box.FindNextDirectory();
    box.FindNextDirectory();
    EXPECT_EQ(messages.shown, QStringList(2, QStringLiteral("No more results found.")));
    EXPECT_EQ(box.LastHit, Store::DirectoryId(7));
}

TEST_F(frmSearchTest, MessagesForNoTextNoHitAndAHitInTheLastRow)
{
    struct Case {
        std::initializer_list<const char*> names;
        const char* text;
        int presses;
        QStringList shown;
    };
    const Case cases[] = {
        { {}, "a", 1, { QStringLiteral("No result found.") } },
        { { "Alpha" }, "", 1, { QStringLiteral("Please enter text.") } },
        { { "Alpha" }, "x", 2, QStringList(2, QStringLiteral("No result found.")) },
        { { "Alpha", "Beta" }, "be", 2, { QStringLiteral("No more results found.") } },
        { { "Alpha" }, "Alphabet", 1, { QStringLiteral("No result found.") } }, // longer than the name
        { { "Alpha", " Beta" }, " b", 1, {} }, // a leading blank finds only names beginning with one
        { { "Alpha", "Beta" }, " b", 1, { QStringLiteral("No result found.") } },
    };
    for (const Case& c : cases) {
        list(c.names);
        messages.shown.clear();
        frmSearch& box = open();
        search(box, c.text);
        for (int i = 0; i < c.presses; ++i)
            box.FindNextDirectory();
        EXPECT_EQ(messages.shown, c.shown) << c.text;
        // The box turns read-only only when a search ran with non-empty text. With "" it stays
        // editable.
        EXPECT_EQ(box.txtSearch->isReadOnly(), *c.text != '\0') << c.text;
        // Deleting the box here makes the next open() build a fresh one. The QPointer becomes
        // null, so the destructor skips it.
        delete &box;
    }
}

TEST_F(frmSearchTest, AKeyInTheBoxRestartsFromTheFirstRow)
{
    list({ "Alpha", "Alpine" });
    frmSearch& box = open();
    search(box, "Al");
    box.FindNextDirectory();
    box.FindNextDirectory();
    EXPECT_EQ(box.LastHit, Store::DirectoryId(2));

    // A key typed into the box undoes the read-only lock and resets LastHit and HitCount to 0. The
    // next press starts again at row 1, and "Alp" finds Alpha there.
    QTest::keyClick(box.txtSearch, Qt::Key_P);
    EXPECT_FALSE(box.txtSearch->isReadOnly());
    EXPECT_EQ(box.txtSearch->text(), QStringLiteral("Alp")) << "the key takes its normal effect";
    EXPECT_EQ(box.LastHit, Store::DirectoryId(0));
    EXPECT_EQ(box.HitCount, 0);
    box.FindNextDirectory();
    EXPECT_EQ(box.LastHit, Store::DirectoryId(1));
}

// Enter searches until a hit is shown, then picks it: the box closes and the list shows the
// hit as its only selected row. Without a hit Enter goes on searching.
TEST_F(frmSearchTest, EnterSearchesThenPicksTheHighlightedHit)
{
    list({ "Alpha", "Beta", "Bravo" });
    QPointer<frmSearch> box = &open();
    box->txtSearch->setFocus();
    // "br" matches only Bravo, in row 3. Beta does not begin with it.
    QTest::keyClicks(box->txtSearch, QStringLiteral("br"));
    submitter.selected = { 1 }; // a row the user clicked while the box was open
    QTest::keyClick(box->txtSearch, Qt::Key_Return);
    EXPECT_EQ(submitter.selected, QSet<int> { 3 });
    EXPECT_EQ(box->LastHit, Store::DirectoryId(3));
    submitter.selected = { 1, 3 };
    QTest::keyClick(box->txtSearch, Qt::Key_Enter);
    // Closing the box defers its deletion. Running the deferred deletes now lets the QPointer show
    // whether the box is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()) << "the pick closes the box";
    EXPECT_EQ(submitter.selected, QSet<int> { 3 });
    // Row 3 is shown twice: once by the search hit and once by the pick.
    EXPECT_EQ(submitter.shownRows, (QList<int> { 3, 3 }));
    EXPECT_TRUE(messages.shown.isEmpty());

    QPointer<frmSearch> missing = &open();
    QTest::keyClicks(missing->txtSearch, QStringLiteral("zz"));
    QTest::keyClick(missing->txtSearch, Qt::Key_Return);
    QTest::keyClick(missing->txtSearch, Qt::Key_Return);
    EXPECT_FALSE(missing.isNull()) << "nothing to pick: the box stays";
    EXPECT_EQ(messages.shown, QStringList(2, QStringLiteral("No result found.")));
}

TEST_F(frmSearchTest, AnOpenBoxIsOnlyBroughtToTheFrontAndAClosedOneStartsAfresh)
{
    list({ "Alpha", "Beta" });
    frmSearch& box = open();
    search(box, "Be");
    box.FindNextDirectory();
    // Asking for the box while one is open returns that same box with its LastHit, and does not
    // deselect the list again.
    EXPECT_EQ(frmSearch::ShowSearch(submitter, nullptr), &box);
    EXPECT_EQ(submitter.selected, QSet<int> { 2 }) << "the list is not deselected again";
    EXPECT_EQ(box.LastHit, Store::DirectoryId(2));

    QPointer<frmSearch> closed(&box);
    // Clicking Image2 closes the box, and the deferred delete then removes it.
    emit box.Image2->clicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    frmSearch& fresh = open();
    search(fresh, "zz");
    fresh.FindNextDirectory();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("No result found.") });
    // The fresh box cleared the selection left by the first box's hit, and found nothing, so no
    // row is selected.
    EXPECT_TRUE(submitter.selected.isEmpty());
}

} // namespace

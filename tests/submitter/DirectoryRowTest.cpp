// The directory list's rows drawn from the store's listings: the texts of the fifteen columns,
// the icons and their tooltips, the "AutoChecked" marks by directory id, and the numbering of
// a list that is refilled, sorted or not.

#include "submitter/DirectoryRow.h"
#include "tests/support/TextLists.h"

#include <gtest/gtest.h>

namespace {

// Page ranks are padded to three characters, so 7 shows as "  7" and 10 as " 10", and a missing
// rank shows "-". Traffic ranks are trimmed and padded to ten characters. "1234567" becomes
// "1,234,567", which is nine characters, so it gets one leading space. "n/a" is padded in the same
// way, without separators.
TEST(DirectoryRowFormat, RanksAreRightAlignedAndDatesSortAsText)
{
    struct PageRankCase {
        std::optional<qint64> rank;
        const char* shown;
    };
    for (const PageRankCase& c : { PageRankCase { 7, "  7" }, { 0, "  0" }, { 10, " 10" }, { std::nullopt, "-" } })
        EXPECT_EQ(DirectoryRow::pageRank(c.rank), QString::fromLatin1(c.shown)) << c.shown;

    struct TrafficRankCase {
        QString rank;
        const char* shown;
    };
    // "12345678" with its separators fills exactly ten characters. "1234567890" would need
    // thirteen with them, so it is shown bare.
    const TrafficRankCase trafficCases[] = {
        { QStringLiteral("1234567"), " 1,234,567" },
        { QStringLiteral("12345678"), "12,345,678" },
        // Too long with its separators: the digits whole, without them, however many.
        { QStringLiteral("1234567890"), "1234567890" },
        { QStringLiteral("98765432101"), "98765432101" },
        { QStringLiteral("123456789012345"), "123456789012345" },
        { QStringLiteral("87"), "        87" },
        { QStringLiteral(" 87 "), "        87" },
        { QStringLiteral("n/a"), "       n/a" },
        { QString(), "-" },
    };
    for (const TrafficRankCase& c : trafficCases)
        EXPECT_EQ(DirectoryRow::trafficRank(c.rank), QString::fromLatin1(c.shown)) << c.rank.toStdString();

    // Dates use the year-month-day form, so sorting them as text also sorts them by date. An
    // invalid date shows "-".
    EXPECT_EQ(DirectoryRow::date(QDate(2026, 3, 4)), QStringLiteral("2026-03-04"));
    EXPECT_EQ(DirectoryRow::date(QDate()), QStringLiteral("-"));
}

// Three directories: one with every value Null or False, one with Nulls only where the
// catalogue may leave them, one with every value set.
QList<Store::DirectoryListing> threeListings()
{
    // Fields left unset stay empty. This gives the three cases: values set to False or zero,
    // values left unset, and every value set.
    Store::DirectoryListing falses;
    falses.id = Store::DirectoryId(2);
    falses.pageRank = 0;
    falses.html = false;
    falses.login = false;

    Store::DirectoryListing nulls;
    nulls.id = Store::DirectoryId(3);
    nulls.name = QStringLiteral("Nulls");

    Store::DirectoryListing full;
    full.id = Store::DirectoryId(40000);
    full.name = QStringLiteral("O'Hara \"Articles\"");
    full.pageRank = 7;
    full.trafficRank = QStringLiteral("1234567");
    full.lastSubmitted = QDate(2026, 12, 1);
    full.addedOn = QDate(2025, 11, 2);
    full.html = true;
    full.login = true;
    full.loginComplete = true;
    full.autoSubmit = true;
    full.favourite = true;
    full.notes = QStringLiteral("notes 'here'");
    return { falses, nulls, full };
}

// Reads columns 0 through 14, the fifteen that a directory row has.
QStringList columnTexts(const ReportRow& row)
{
    QStringList out;
    for (int column = 0; column <= 14; ++column)
        out.append(row.columnText(column));
    return out;
}

TEST(DirectoryRowTest, EachColumnShowsItsValue)
{
    // The empty set means that no row carries the AutoChecked mark.
    const QList<ReportRow> rows = DirectoryRow::rows(threeListings(), {});
    ASSERT_EQ(rows.size(), 3);
    // Columns 0 and 1 both hold the row's position counted from 1. A directory without a name
    // shows "-" in column 2.
    EXPECT_EQ(columnTexts(rows[0]), texts({ "1", "1", "-", "", "  0", "-", "-", "-", "", "-", "-", "", "", "", "" }));
    EXPECT_EQ(columnTexts(rows[1]), texts({ "2", "2", "Nulls", "", "-", "-", "-", "-", "-", "-", "", "", "", "", "" }));
    EXPECT_EQ(columnTexts(rows[2]),
        texts({ "3", "3", "O'Hara \"Articles\"", "", "  7", " 1,234,567", "2026-12-01", "2025-11-02", "Yes", "Yes", "",
            "Yes", "", "", "notes 'here'" }));
    // Each row's key is its directory's id as text, not its position in the list.
    EXPECT_EQ((QStringList { rows[0].key, rows[1].key, rows[2].key }), texts({ "2", "3", "40000" }));
}

TEST(DirectoryRowTest, IconsAndTooltipsFollowTheLoginAndTheFavourite)
{
    const QList<ReportRow> rows = DirectoryRow::rows(threeListings(), {});
    const ReportRow& full = rows[2];
    // Columns 3, 10 and 13 carry icons with empty text, and each icon's tooltip is kept in the
    // subitem's tag.
    EXPECT_EQ(full.subItem(3).reportIcon, QStringLiteral("EditIcon"));
    EXPECT_EQ(full.subItem(3).tag, QStringLiteral("Add/Edit Login Info"));
    EXPECT_EQ(full.subItem(10).reportIcon, QStringLiteral("HasPassword"));
    EXPECT_EQ(full.subItem(10).tag, QStringLiteral("Login Info Added"));
    // The tooltip names the action a click would take: a favourite offers "Delete from Favorites",
    // and any other row offers "Add to Favorites".
    EXPECT_EQ(full.subItem(13).reportIcon, QStringLiteral("AddFav"));
    EXPECT_EQ(full.subItem(13).tag, QStringLiteral("Delete from Favorites"));
    EXPECT_EQ(full.subItem(12).reportIcon, QString());
    EXPECT_EQ(rows[0].subItem(13).reportIcon, QStringLiteral("Fav"));
    EXPECT_EQ(rows[0].subItem(13).tag, QStringLiteral("Add to Favorites"));
    EXPECT_EQ(rows[0].subItem(10).reportIcon, QString());

    // A login form with only a user name stored.
    Store::DirectoryListing userOnly;
    // Only the login flag is set. With no complete login stored, column 10 shows "-" and no
    // HasPassword icon.
    userOnly.login = true;
    const ReportRow row = DirectoryRow::rows({ userOnly }, {}).first();
    EXPECT_EQ(row.subItem(9).text, QStringLiteral("Yes"));
    EXPECT_EQ(row.subItem(10).text, QStringLiteral("-"));
    EXPECT_EQ(row.subItem(10).reportIcon, QString());
}

TEST(DirectoryRowTest, TheAutoCheckedMarkComesBackForItsOwnDirectoryOnly)
{
    // Row 2's name differs from the others only in letter case. Only the id can therefore pick out
    // which row gets the mark.
    QList<Store::DirectoryListing> twins(3);
    for (int i = 0; i < 3; ++i)
        twins[i].id = Store::DirectoryId(i + 1);
    twins[0].name = twins[1].name = QStringLiteral("Twin");
    twins[2].name = QStringLiteral("twin");
    // Only directory id 2 is in the auto-checked set.
    const QList<ReportRow> rows = DirectoryRow::rows(twins, { Store::DirectoryId(2) });
    EXPECT_EQ(rows[0].subItem(12).reportIcon, QString()) << "the other Twin received nothing";
    EXPECT_EQ(rows[1].subItem(12).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(rows[1].subItem(12).tag, QStringLiteral("Successful Auto Submission"));
    EXPECT_EQ(rows[2].subItem(12).reportIcon, QString());
}

TEST(DirectoryRowTest, AFillAddsToTheListAndRenumbersAndUnticksEveryRow)
{
    ReportList list;
    DirectoryRow::fill(list, threeListings().mid(0, 2), {});
    // The check mark and the edited text give the later fills something visible to overwrite.
    list.setChecked(1, true);
    list.setText(1, 0, QStringLiteral("x"));

    // An empty fill touches no existing row, so the "x" edit survives.
    DirectoryRow::fill(list, {}, {});
    EXPECT_EQ(list.rows()[1].text, QStringLiteral("x")) << "no rows: nothing is renumbered";

    // The 2 rows already present plus 3 new rows make 5. Every row is then renumbered 1 to 5 in
    // both numbered columns, and every check mark is cleared.
    DirectoryRow::fill(list, threeListings(), {}); // not emptied first: rows are added and all renumbered
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.rows()[1].text, QStringLiteral("2"));
    EXPECT_FALSE(list.rows()[1].checked);
    EXPECT_EQ(list.rows()[4].text, QStringLiteral("5"));
    EXPECT_EQ(list.rows()[4].subItem(1).text, QStringLiteral("5"));
}

TEST(DirectoryRowTest, AFillOfASortedListKeepsTheSortAndNumbersTheRowsAsShown)
{
    QList<Store::DirectoryListing> listings(3);
    const std::optional<qint64> ranks[] = { 3, 10, std::nullopt };
    const char* names[] = { "beta", "Alpha", "gamma" };
    for (int i = 0; i < 3; ++i) {
        listings[i].id = Store::DirectoryId(i + 1);
        listings[i].name = QString::fromLatin1(names[i]);
        listings[i].pageRank = ranks[i];
    }
    ReportList list;
    // Collects one column's texts in the order the list currently shows its rows.
    const auto shown = [&list](int column) {
        QStringList texts;
        for (const ReportRow& row : list.rows())
            texts.append(row.columnText(column));
        return texts;
    };

    // The sort is set before the fill, so the rows land already sorted. Descending by text, "-"
    // comes first because '-' sorts after a space. " 10" comes before "  3" because '1' sorts
    // after a space.
    list.sort(4, Qt::DescendingOrder); // page rank, by its text
    DirectoryRow::fill(list, listings, {});
    EXPECT_EQ(shown(2), texts({ "gamma", "Alpha", "beta" }))
        << "as texts, \"-\" comes after \" 10\", which comes after \"  3\"";
    // Numbering follows the shown order, not the order of the listings passed in.
    EXPECT_EQ(shown(0), texts({ "1", "2", "3" }));
    EXPECT_EQ(shown(1), shown(0));
    QStringList keys;
    for (const ReportRow& row : list.rows())
        keys.append(row.key);
    EXPECT_EQ(keys, texts({ "3", "2", "1" })) << "each row keeps its own directory's id wherever the sort puts it";

    // Clearing the list and sorting by name shows that the numbering again follows whichever
    // column the list is sorted on.
    list.clear();
    list.sort(2, Qt::DescendingOrder);
    DirectoryRow::fill(list, listings, {});
    EXPECT_EQ(shown(2), texts({ "gamma", "beta", "Alpha" }));
    EXPECT_EQ(shown(1), texts({ "1", "2", "3" }));
}

} // namespace

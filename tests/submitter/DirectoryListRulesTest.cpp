/*
 * Checks the widget-free rules behind the submitter's directory list with plain values: the
 * page-rank bar width taken from a rank text, a cell's tooltip from its text and tag, the header
 * pictures' sort keys and edge-to-edge placement, and the row-colour table with the hover
 * highlight that paints into it. SetRowBackColor and HighlightHoverRow take rows counted from 1,
 * while colorAt takes an index from 0, so row 2 reads back at colorAt(1).
 */
#include "submitter/DirectoryListRules.h"

#include <gtest/gtest.h>

using namespace DirectoryListRules;

TEST(DirectoryListRules, PageRankBar)
{
    // Each rank step is 107 wide: " 10" gives 1070 and "  7" gives 7 × 107 = 749; a dash or an
    // empty text gives no bar.
    const std::pair<const char*, int> cases[]
        = { { "  0", 0 }, { " 10", 1070 }, { "  7", 749 }, { "-", 0 }, { "", 0 } };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(pageRankBarWidth(QString::fromUtf8(text)), width) << text;
}

TEST(DirectoryListRules, TooltipsShowTextsOrTagsButNeverADash)
{
    struct Case {
        int column;
        const char* text;
        const char* tag;
        const char* tooltip;
    };
    // A dash gives no tooltip in columns 4 and 10 but stays in column 0; an empty text falls back
    // to the tag.
    const Case cases[] = {
        { 0, "4", "", "4" },
        { 2, "A very long directory name", "", "A very long directory name" },
        { 4, "-", "", "" },
        { 0, "-", "", "-" },
        { 3, "", "Add/Edit Login Info", "Add/Edit Login Info" },
        { 10, "-", "", "" },
        { 10, "", "Login Info Added", "Login Info Added" },
        { 12, "", "", "" },
        { 13, "", "Delete from Favorites", "Delete from Favorites" },
        { 14, "notes 'here'", "", "notes 'here'" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            cellTooltip(c.column, QString::fromUtf8(c.text), QString::fromUtf8(c.tag)), QString::fromUtf8(c.tooltip))
            << c.column << " " << c.text;
}

TEST(DirectoryListRules, EverySortablePictureSortsItsOwnColumn)
{
    QList<int> keys;
    for (const HeaderPicture& picture : headerPictures()) {
        // A picture has a sorted counterpart exactly when its sort key is 0 or more.
        EXPECT_EQ(picture.sorted != nullptr, picture.sortKey >= 0) << picture.normal;
        if (picture.sortKey >= 0)
            keys.append(picture.sortKey);
    }
    EXPECT_EQ(keys, (QList<int> { 2, 4, 5, 6, 7, 8, 9, 11, 14 }));
    // The pictures lie side by side across the list's width.
    int left = 75;
    for (const HeaderPicture& picture : headerPictures()) {
        EXPECT_EQ(picture.left, left) << picture.normal;
        left += picture.width;
    }
    EXPECT_EQ(left, 75 + 15180);
}

TEST(RowColorTable, GrowsKeepingItsColoursAndRefusesRowsItLacks)
{
    RowColorTable colors;
    colors.resize(0);
    // Even a requested size of 0 leaves one entry.
    EXPECT_EQ(colors.size(), 1);
    colors.resize(3);
    colors.SetRowBackColor(2, RowColorTable::hovered);
    colors.resize(5);
    EXPECT_EQ(colors.colorAt(1), RowColorTable::hovered);
    EXPECT_EQ(colors.colorAt(4), 0u);
    EXPECT_EQ(colors.colorAt(40), 0u); // a row painted before the table grew: the list's own
    // Row 7 lies past the table and row 0 comes before the first row: both are refused with
    // out_of_range.
    EXPECT_THROW(colors.SetRowBackColor(7, 1), std::out_of_range);
    EXPECT_THROW(colors.SetRowBackColor(0, 1), std::out_of_range);
}

TEST(HoverHighlight, RecoloursOnlyWhenTheRowUnderTheMouseChanges)
{
    RowColorTable colors;
    colors.resize(4);
    HoverHighlight hover(colors);

    // The return value tells whether any colour changed; the second argument is the list's row
    // count.
    EXPECT_FALSE(hover.HighlightHoverRow(0, 4)); // nothing highlighted, mouse on no row
    EXPECT_TRUE(hover.HighlightHoverRow(3, 4));
    EXPECT_EQ(colors.colorAt(2), RowColorTable::hovered);
    EXPECT_EQ(colors.colorAt(0), RowColorTable::plain);
    EXPECT_FALSE(hover.HighlightHoverRow(3, 4));

    EXPECT_TRUE(hover.HighlightHoverRow(0, 4)); // below the last row: every row white
    EXPECT_EQ(colors.colorAt(2), RowColorTable::plain);
    EXPECT_EQ(hover.HoverRow, 0);

    // After a refill that added rows the table is only resized later: the rows it lacks keep
    // their colour and the rest are coloured.
    hover.HoverRow = 0;
    // Nine rows against a table sized for four: row 2 is coloured at colorAt(1), and rows the
    // table lacks are skipped without an exception.
    EXPECT_TRUE(hover.HighlightHoverRow(2, 9));
    EXPECT_EQ(colors.colorAt(1), RowColorTable::hovered);
}

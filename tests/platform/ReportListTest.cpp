// The widget-free report list: sorting by text, rows added to a sorted list, the selection
// travelling with its rows, and what the list tells a view.

#include "platform/ReportList.h"
#include "tests/support/TextLists.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The name goes into column 2, the column that names() reads and the sorts key on.
ReportRow row(const QString& text, const QString& name)
{
    ReportRow r;
    r.text = text;
    r.subItem(2).text = name;
    return r;
}

// This gives column 2 of every row in list order, so one comparison checks the whole order.
QStringList names(const ReportList& list)
{
    QStringList texts;
    for (const ReportRow& r : list.rows())
        texts.append(r.columnText(2));
    return texts;
}

// Rows 1 to 4: "b", "A", "c", "a" (the two "a" rows differ in their own text).
void addFour(ReportList& list)
{
    list.add({ row(QStringLiteral("1"), QStringLiteral("b")), row(QStringLiteral("2"), QStringLiteral("A")),
        row(QStringLiteral("3"), QStringLiteral("c")), row(QStringLiteral("4"), QStringLiteral("a")) });
}

class ReportListTest : public testing::Test {
protected:
    // Every test starts with positions 0 to 3 holding b, A, c, a.
    ReportListTest() { addFour(list); }
    ReportList list;
};

TEST_F(ReportListTest, SortsByTextIgnoringCaseAndKeepsEqualRowsInTheirOrder)
{
    struct Case {
        const char* name;
        int column;
        Qt::SortOrder order;
        QStringList names;
        QStringList ownTexts;
    };
    // Ascending by name puts "A" (row 2) before "a" (row 4), its insertion order, since case is
    // ignored. Descending keeps them in that same order too, so equal rows are never reversed.
    // Column 9 makes all texts equal, so the order is left unchanged.
    const Case cases[] = {
        { "by name, ascending", 2, Qt::AscendingOrder, texts({ "A", "a", "b", "c" }), texts({ "2", "4", "1", "3" }) },
        { "by name, descending", 2, Qt::DescendingOrder, texts({ "c", "b", "A", "a" }), texts({ "3", "1", "2", "4" }) },
        { "by the row's own text", 0, Qt::DescendingOrder, texts({ "a", "c", "A", "b" }),
            texts({ "4", "3", "2", "1" }) },
        { "by a column no row has: texts all equal", 9, Qt::DescendingOrder, texts({ "b", "A", "c", "a" }),
            texts({ "1", "2", "3", "4" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list is used for each case, so every sort starts from insertion order and not
        // from the previous case's result.
        ReportList fresh;
        addFour(fresh);
        fresh.sort(c.column, c.order);
        EXPECT_EQ(names(fresh), c.names);
        QStringList own;
        for (const ReportRow& r : fresh.rows())
            own.append(r.text);
        EXPECT_EQ(own, c.ownTexts);
        EXPECT_TRUE(fresh.sorted());
        EXPECT_EQ(fresh.sortKey(), c.column);
        EXPECT_EQ(fresh.sortOrder(), c.order);
    }
}

TEST_F(ReportListTest, RowsAddedToASortedListGoWhereTheSortPutsThemAndTheViewIsToldHow)
{
    list.sort(2, Qt::AscendingOrder);
    list.clear();
    EXPECT_TRUE(list.sorted()) << "a refill keeps the sort";
    list.add({ row(QStringLiteral("1"), QStringLiteral("m")), row(QStringLiteral("2"), QStringLiteral("z")) });
    // The spies are created after the first add, so they record only the second one.
    QSignalSpy added(&list, &ReportList::rowsAdded);
    QSignalSpy reordered(&list, &ReportList::reordered);
    list.add({ row(QStringLiteral("3"), QStringLiteral("x")), row(QStringLiteral("4"), QStringLiteral("b")) });
    EXPECT_EQ(names(list), texts({ "b", "m", "x", "z" }));
    ASSERT_EQ(added.count(), 1);
    // rowsAdded gives the first and last positions the new rows took when appended. The reorder
    // list is indexed by position before the move.
    EXPECT_EQ(added.at(0), (QList<QVariant> { 2, 3 })) << "first appended at the end";
    ASSERT_EQ(reordered.count(), 1);
    EXPECT_EQ(reordered.at(0).at(0).value<QList<int>>(), (QList<int> { 1, 3, 2, 0 }))
        << "then moved: m 0->1, z 1->3, x 2->2, b 3->0";
}

TEST_F(ReportListTest, TheSelectionTravelsWithItsRows)
{
    list.setSelected(0, true); // "b"
    list.setSelected(2, true); // "c", selected last: the row the handlers work on
    // After the sort, "c" has moved from 2 to 0 and "b" from 0 to 1. The selection moves with
    // them.
    list.sort(2, Qt::DescendingOrder); // c b A a
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_TRUE(list.isSelected(1));
    EXPECT_EQ(list.selectedCount(), 2);

    list.setSelected(0, false);
    // selectedRow does not fall back to "b", which is still selected.
    EXPECT_EQ(list.selectedRow(), -1) << "the row the handlers worked on is not selected any more";
    EXPECT_EQ(list.selectedCount(), 1);
    list.clear();
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(list.selectedCount(), 0);
}

TEST_F(ReportListTest, EveryChangeIsToldAndAPositionOutsideTheListIsAnError)
{
    QSignalSpy changed(&list, &ReportList::rowsChanged);
    list.setText(1, 0, QStringLiteral("x"));
    list.setText(1, 14, QStringLiteral("note"));
    list.setReportIcon(2, 12, QStringLiteral("AutoChecked"));
    list.setChecked(3, true);
    // editRows visits every row with its position, so the last row, at 3, gets "4". The whole pass
    // emits one rowsChanged covering positions 0 to 3.
    list.editRows([](int position, ReportRow& r) { r.subItem(1).text = QString::number(position + 1); });
    // Each of the four single-cell calls emits its own signal, and editRows adds one more.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.last(), (QList<QVariant> { 0, 3 }));
    EXPECT_EQ(list.row(1).text, QStringLiteral("x"));
    EXPECT_EQ(list.row(1).subItem(14).text, QStringLiteral("note"));
    EXPECT_EQ(list.row(3).subItem(1).text, QStringLiteral("4"));

    list.setTag(2, 12, QStringLiteral("Successful Auto Submission"));
    list.setReportIcon(2, 12, QStringLiteral("AutoCheckedRed"));
    EXPECT_EQ(list.row(2).subItem(12).tag, QStringLiteral("Successful Auto Submission")) << "an icon leaves the tag";

    // -1 and 4 lie just outside the four positions 0 to 3.
    for (int outside : { -1, 4 }) {
        EXPECT_THROW(list.setText(outside, 1, QStringLiteral("x")), std::out_of_range);
        EXPECT_THROW(list.setSelected(outside, true), std::out_of_range);
    }
}

} // namespace

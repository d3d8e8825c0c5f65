// The directory list's table model over the widget-free list: checked by Qt's model tester
// through fills, sorts, refills and edits, with the rows a view shows at each position being
// the list's rows at that position, and the selection shared with a view.

#include "submitter/DirectoryListModel.h"
#include "tests/support/TextLists.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QPixmap>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Only sub-items 2 and 4 are set, holding the name and the page-rank text that the sorts below
// use. The ranks keep their padding, so the later descending sort puts "-" above " 10" above "
// 3", because a dash comes after a space.
ReportRow directory(const char* name, const char* pageRank)
{
    ReportRow row;
    row.subItem(2).text = QString::fromUtf8(name);
    row.subItem(4).text = QString::fromUtf8(pageRank);
    return row;
}

// The model tester's complaints, collected instead of printed.
QStringList& complaints()
{
    // A function-local static, so the handler, a plain function with no fixture to reach, can
    // append to it.
    static QStringList seen;
    return seen;
}

// Keeps only warnings and worse from the qt.modeltest category; every other message is dropped
// while this handler is installed, not passed on.
void collectComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        complaints().append(message);
}

class DirectoryListModelTest : public testing::Test {
protected:
    DirectoryListModelTest()
    {
        // Cleared before installing, so complaints from an earlier case never count against this
        // one.
        complaints().clear();
        previousHandler = qInstallMessageHandler(collectComplaints);
    }
    ~DirectoryListModelTest() override { qInstallMessageHandler(previousHandler); }

    // What a view shows in `column`, top to bottom.
    QStringList shown(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.index(row, column).data().toString());
        return texts;
    }
    // The list's own rows in `column`, in its order.
    QStringList kept(int column) const
    {
        QStringList texts;
        // Reads the list directly, not through the model, so comparing with shown() catches a
        // model that maps a position to another row.
        for (const ReportRow& row : list.rows())
            texts.append(row.columnText(column));
        return texts;
    }
    void fill()
    {
        list.add({ directory("beta", "  3"), directory("Alpha", " 10"), directory("gamma", "-") });
        // Numbers each row by its position at the time of the edit, in the row's own text and in
        // sub-item 1. Added as beta, Alpha, gamma, they get 1, 2, 3; refilled under a kept sort,
        // Alpha gets 1, beta 2 and gamma 3.
        list.editRows([](int position, ReportRow& row) {
            row.text = QString::number(position + 1);
            row.subItem(1).text = row.text;
        });
    }

    QtMessageHandler previousHandler = nullptr;
    ReportList list;
    // Members are constructed in the order they are declared: the list exists when the model wraps
    // it, and the model exists when the tester starts checking it.
    DirectoryListModel model { list };
    // Warning mode reports each failed check as a qt.modeltest warning instead of aborting, and
    // collectComplaints gathers these for each case's last expectation.
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Warning };
};

TEST_F(DirectoryListModelTest, ShowsTheListsRowsInTheListsOrderThroughSortsRefillsAndEdits)
{
    fill();
    EXPECT_EQ(shown(2), texts({ "beta", "Alpha", "gamma" }));
    list.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(shown(2), texts({ "Alpha", "beta", "gamma" }));
    EXPECT_EQ(shown(1), texts({ "2", "1", "3" })) << "a sort alone renumbers nothing";

    list.clear();
    EXPECT_EQ(model.rowCount(), 0);
    fill(); // the refill keeps the sort and numbers the rows as shown
    EXPECT_EQ(shown(2), texts({ "Alpha", "beta", "gamma" }));
    EXPECT_EQ(shown(1), texts({ "1", "2", "3" }));

    list.sort(4, Qt::DescendingOrder);
    list.setText(0, 6, QStringLiteral("2026-12-14"));
    list.add(directory("delta", " 10"));
    for (int column = 0; column < DirectoryListModel::columns; ++column)
        EXPECT_EQ(shown(column), kept(column)) << "column " << column;
    // The rows run descending by rank text: gamma's "-", then the two " 10" rows with Alpha ahead
    // of the later-added delta, then beta's "  3".
    EXPECT_EQ(shown(2), texts({ "gamma", "Alpha", "delta", "beta" }));
    // The date was set on row 0 before delta was added, and it still sits on gamma at position 0.
    EXPECT_EQ(model.index(0, 6).data().toString(), QStringLiteral("2026-12-14"));
    EXPECT_TRUE(complaints().isEmpty()) << complaints().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DirectoryListModelTest, AViewAndTheListShareOneSelectionThatFollowsItsRowsThroughASort)
{
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    model.followSelection(view.selectionModel());
    fill();

    list.setSelected(0, true); // "beta"
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 0);

    list.sort(2, Qt::AscendingOrder); // Alpha beta gamma
    // beta moved from position 0 to 1, and the selection moved with the row.
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, {}));

    // The user picks "gamma" in the view.
    view.selectionModel()->setCurrentIndex(
        model.index(2, 2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(list.selectedRow(), 2);
    // ClearAndSelect dropped beta, so the list also has gamma as its only selection.
    EXPECT_EQ(list.selectedCount(), 1);
    EXPECT_EQ(list.row(list.selectedRow()).subItem(2).text, QStringLiteral("gamma"));

    list.clearSelection();
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_TRUE(complaints().isEmpty()) << complaints().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DirectoryListModelTest, RowBackgroundsAndIconsComeFromTheWindow)
{
    fill();
    // Red sits in the low byte: 15201532 is 0xE7F4FC, which gives red 252, green 244 and blue 231.
    // 16777215 is white, and value() yields 0 past the list's end.
    QList<qint32> rowColors { 0, 15201532, 16777215, 0 }; // one spare entry, as the window keeps
    model.setRowBackground([&rowColors](int position) { return rowColors.value(position); });
    EXPECT_FALSE(model.index(0, 3).data(Qt::BackgroundRole).isValid()) << "0: the view's own background";
    EXPECT_EQ(model.index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(252, 244, 231));
    EXPECT_EQ(model.index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));

    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    model.setIcons({ { QStringLiteral("AutoChecked"), QIcon(picture) } });
    // Icons are looked up by name in the map given to setIcons; a name missing from it gives no
    // decoration, the same as a row with no icon.
    list.setReportIcon(1, 12, QStringLiteral("AutoChecked"));
    list.setReportIcon(2, 12, QStringLiteral("NoSuchIcon"));
    EXPECT_TRUE(model.index(1, 12).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(2, 12).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(0, 12).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(complaints().isEmpty()) << complaints().join(QLatin1Char('\n')).toStdString();
}

} // namespace

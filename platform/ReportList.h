#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One cell of a report-list row: its text, the key of its icon in the window's image list,
// and its tag, the text a window shows as an icon cell's tooltip.
struct ReportCell {
    QString text;
    QString reportIcon;
    QString tag;
};

// One row: column 0 is the row's own text, columns 1 and up its cells.
struct ReportRow {
    QString text;
    bool checked = false;
    QList<ReportCell> cells; // cells[0] is column 1
    QString key; // what the row stands for, shown nowhere: a directory row's directory id

    // Column 1 and up; writing a column past the last one adds the columns between.
    ReportCell& subItem(int column);
    // An empty cell for a column the row does not have.
    const ReportCell& subItem(int column) const;
    // Column 0 is the row's text.
    QString columnText(int column) const;
};

// A list in report mode without a widget: what a window's fill writes, what its handlers
// read and change, and what a view shows through a model that follows the signals. Rows are
// kept in display order, so a row's position is the one shown; the sort settings, the
// selection and the checks live here with the rows.
class ReportList final : public QObject {
    Q_OBJECT

public:
    explicit ReportList(QObject* parent = nullptr);

    int count() const { return int(m_rows.size()); }
    const ReportRow& row(int position) const { return m_rows.at(position); }
    const QList<ReportRow>& rows() const { return m_rows; }

    // Empties the list and its selection; the sort settings stay.
    void clear();
    // Adds rows at the end or, while the list is sorted, where the sort puts them.
    void add(const ReportRow& row);
    void add(const QList<ReportRow>& rows);

    // Column 0 is the row's own text.
    void setText(int position, int column, const QString& text);
    // The tag stays as it is: an icon set on its own shows no tooltip of its own.
    void setReportIcon(int position, int column, const QString& icon);
    void setTag(int position, int column, const QString& tag);
    void setChecked(int position, bool checked);
    // Changes every row at once, with one notification (renumbering, unticking).
    void editRows(const std::function<void(int position, ReportRow& row)>& edit);

    // Several rows may be selected. The selected row the handlers work on is the one selected
    // last (the platform's `SelectedItem`); -1 when it is not selected any more.
    int selectedRow() const;
    bool isSelected(int position) const;
    int selectedCount() const;
    void setSelected(int position, bool selected);
    void clearSelection();
    // Makes the row at `position` the only selected one; out of range: none.
    void selectOnly(int position);

    // Sorts by the texts of `column` (0 = the row's text), case-insensitively, rows with equal
    // texts keeping their order; the settings stay for the rows added later.
    void sort(int column, Qt::SortOrder order);
    bool sorted() const { return m_sorted; }
    int sortKey() const { return m_sortKey; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    void rowsAboutToBeAdded(int first, int last);
    void rowsAdded(int first, int last);
    void aboutToReset();
    void reset();
    void aboutToReorder();
    // `newPositions[old]`: where the row that stood at `old` stands now.
    void reordered(const QList<int>& newPositions);
    void rowsChanged(int first, int last);
    void selectionChanged();

private:
    void checkPosition(int position) const;
    void changeCell(int position, int column, const std::function<void(ReportCell&)>& change);
    bool comesBefore(const ReportRow& a, const ReportRow& b) const;
    QList<int> sortRows();

    QList<ReportRow> m_rows;
    QList<bool> m_selected; // by position
    int m_current = -1; // the position selected last
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

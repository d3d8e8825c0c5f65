/*
 * Keeps rows in display order with a per-position selection flag list beside them and the position
 * selected last; each change is bracketed or followed by a signal so a model can mirror it.
 * Sorting permutes rows and selection flags together, remaps the last-selected position, and
 * reports where each old row went; while sorted, added rows are appended first and then the whole
 * list is re-sorted.
 */
#include "platform/ReportList.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

ReportCell& ReportRow::subItem(int column)
{
    Q_ASSERT(column >= 1);
    // Grows the row: writing column 3 on a row with one cell appends two empty cells and returns
    // cells[2].
    while (cells.size() < column)
        cells.append(ReportCell());
    return cells[column - 1];
}

const ReportCell& ReportRow::subItem(int column) const
{
    static const ReportCell none;
    // Never grows the row; a missing column reads as one shared empty cell.
    return column >= 1 && column <= cells.size() ? cells.at(column - 1) : none;
}

QString ReportRow::columnText(int column) const
{
    return column == 0 ? text : subItem(column).text;
}

ReportList::ReportList(QObject* parent)
    : QObject(parent)
{
}

void ReportList::clear()
{
    emit aboutToReset();
    m_rows.clear();
    m_selected.clear();
    m_current = -1;
    emit reset();
}

void ReportList::add(const ReportRow& row)
{
    add(QList<ReportRow> { row });
}

void ReportList::add(const QList<ReportRow>& rows)
{
    if (rows.isEmpty())
        return;
    const int first = count();
    // Announced as appended at the end; e.g. 3 rows plus 2 gives (3, 4), and only afterwards, when
    // sorted, a reorder moves them into place.
    emit rowsAboutToBeAdded(first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    // Keeps m_selected the same size as m_rows; new rows start unselected.
    m_selected.resize(m_rows.size(), false);
    emit rowsAdded(first, count() - 1);
    if (m_sorted) {
        emit aboutToReorder();
        emit reordered(sortRows());
    }
}

void ReportList::checkPosition(int position) const
{
    if (position < 0 || position >= count())
        throw std::out_of_range("no row at that position of the list");
}

void ReportList::changeCell(int position, int column, const std::function<void(ReportCell&)>& change)
{
    checkPosition(position);
    change(m_rows[position].subItem(column));
    emit rowsChanged(position, position);
}

void ReportList::setText(int position, int column, const QString& text)
{
    // Column 0 is the row's own text rather than a cell, so it is written here before changeCell,
    // whose subItem takes columns 1 and up.
    if (column == 0) {
        checkPosition(position);
        m_rows[position].text = text;
        emit rowsChanged(position, position);
        return;
    }
    changeCell(position, column, [&](ReportCell& cell) { cell.text = text; });
}

void ReportList::setReportIcon(int position, int column, const QString& icon)
{
    changeCell(position, column, [&](ReportCell& cell) { cell.reportIcon = icon; });
}

void ReportList::setTag(int position, int column, const QString& tag)
{
    changeCell(position, column, [&](ReportCell& cell) { cell.tag = tag; });
}

void ReportList::setChecked(int position, bool checked)
{
    checkPosition(position);
    m_rows[position].checked = checked;
    emit rowsChanged(position, position);
}

void ReportList::editRows(const std::function<void(int position, ReportRow& row)>& edit)
{
    // An empty list gets no edit and no signal, which would otherwise carry the range (0, -1).
    if (m_rows.isEmpty())
        return;
    for (int position = 0; position < count(); ++position)
        edit(position, m_rows[position]);
    emit rowsChanged(0, count() - 1);
}

int ReportList::selectedRow() const
{
    // m_current stays set after its row is deselected, so the flag is checked too.
    return m_current >= 0 && m_selected.at(m_current) ? m_current : -1;
}

bool ReportList::isSelected(int position) const
{
    checkPosition(position);
    return m_selected.at(position);
}

int ReportList::selectedCount() const
{
    return int(std::count(m_selected.cbegin(), m_selected.cend(), true));
}

void ReportList::setSelected(int position, bool selected)
{
    checkPosition(position);
    // Selecting a row that is already selected still goes on when it is not the current one, so
    // that it becomes the last selected.
    if (m_selected.at(position) == selected && (!selected || m_current == position))
        return;
    m_selected[position] = selected;
    if (selected)
        m_current = position;
    emit selectionChanged();
}

void ReportList::clearSelection()
{
    if (selectedCount() == 0)
        return;
    // m_current is left as it is; selectedRow still answers -1 since its flag is now false.
    m_selected.fill(false);
    emit selectionChanged();
}

void ReportList::selectOnly(int position)
{
    clearSelection();
    if (position >= 0 && position < count())
        setSelected(position, true);
}

void ReportList::sort(int column, Qt::SortOrder order)
{
    m_sorted = true;
    m_sortKey = column;
    m_sortOrder = order;
    emit aboutToReorder();
    emit reordered(sortRows());
}

bool ReportList::comesBefore(const ReportRow& a, const ReportRow& b) const
{
    const int order = a.columnText(m_sortKey).compare(b.columnText(m_sortKey), Qt::CaseInsensitive);
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

QList<int> ReportList::sortRows()
{
    QList<int> oldPositions(m_rows.size());
    // Sorts positions rather than rows, so the permutation is known; e.g. texts [c, a, b]
    // ascending give [1, 2, 0].
    std::iota(oldPositions.begin(), oldPositions.end(), 0);
    std::stable_sort(oldPositions.begin(), oldPositions.end(),
        [this](int a, int b) { return comesBefore(m_rows.at(a), m_rows.at(b)); });

    QList<ReportRow> rows;
    QList<bool> selected;
    rows.reserve(m_rows.size());
    selected.reserve(m_rows.size());
    QList<int> newPositions(m_rows.size());
    for (int position = 0; position < oldPositions.size(); ++position) {
        const int old = oldPositions.at(position);
        // Moving out of m_rows is harmless because m_rows is replaced right after the loop.
        rows.append(std::move(m_rows[old]));
        selected.append(m_selected.at(old));
        // Inverts the permutation: for [1, 2, 0] newPositions becomes [2, 0, 1], the map the
        // reordered signal carries.
        newPositions[old] = position;
    }
    m_rows = std::move(rows);
    m_selected = std::move(selected);
    // The last-selected position follows its row to its new place.
    if (m_current >= 0)
        m_current = newPositions.at(m_current);
    return newPositions;
}

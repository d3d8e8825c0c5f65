/*
 * Shows a ReportList as a Qt table model and keeps the directory records behind its rows. The
 * constructor turns each ReportList change notice into the matching begin/end model signal, so
 * views follow inserts, resets, reorders and cell changes the list makes itself. Each set… method
 * finds the row, changes the record here, then has DirectoryRow redraw that row. Selection is
 * copied both ways between the list and one view's selection model, with a flag stopping each copy
 * from echoing back.
 */
#include "submitter/DirectoryListModel.h"

#include <QColor>
#include <QFontMetrics>
#include <QItemSelectionModel>

DirectoryListModel::DirectoryListModel(ReportList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
    connect(&list, &ReportList::rowsAboutToBeAdded, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list, &ReportList::rowsAdded, this, [this] { endInsertRows(); });
    connect(&list, &ReportList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &ReportList::reset, this, [this] { endResetModel(); });
    connect(&list, &ReportList::aboutToReorder, this,
        [this] { emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); });
    // newPositions is indexed by a row's old position and gives its new one: with {2, 0, 1}, a
    // persistent index on row 0 moves to row 2, so the view keeps its current and selected items
    // through a reorder.
    connect(&list, &ReportList::reordered, this, [this](const QList<int>& newPositions) {
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(newPositions.at(index.row()), index.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    });
    connect(&list, &ReportList::rowsChanged, this,
        [this](int first, int last) { emit dataChanged(index(first, 0), index(last, columns - 1)); });
    connect(&list, &ReportList::selectionChanged, this, &DirectoryListModel::listSelectionChanged);
}

void DirectoryListModel::fill(
    const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& submitted)
{
    // All three are emptied so a refill keeps no record or mark of an earlier fill; only Submitted
    // marks are set again, and any other mark is dropped.
    m_list.clear();
    m_listings.clear();
    m_marks.clear();
    for (const Store::DirectoryListing& listing : listings) {
        m_listings.insert(listing.id, listing);
        if (submitted.contains(listing.id))
            m_marks.insert(listing.id, DirectoryRow::Mark::Submitted);
    }
    m_list.add(DirectoryRow::rows(listings, submitted));
}

std::optional<Store::DirectoryListing> DirectoryListModel::listing(Store::DirectoryId directory) const
{
    const auto found = m_listings.constFind(directory);
    return found == m_listings.cend() ? std::nullopt : std::optional(*found);
}

int DirectoryListModel::rowOf(Store::DirectoryId directory) const
{
    return directory.isNull() ? -1 : DirectoryRow::positionOf(m_list, directory);
}

Store::DirectoryId DirectoryListModel::idAt(int position) const
{
    return DirectoryRow::idAt(m_list, position);
}

QList<Store::DirectoryId> DirectoryListModel::ids() const
{
    QList<Store::DirectoryId> shown;
    for (int position = 0; position < m_list.count(); ++position)
        shown.append(idAt(position));
    return shown;
}

QList<Store::DirectoryId> DirectoryListModel::submitted() const
{
    QList<Store::DirectoryId> marked;
    for (const Store::DirectoryId id : ids()) {
        if (m_marks.value(id) == DirectoryRow::Mark::Submitted)
            marked.append(id);
    }
    return marked;
}

void DirectoryListModel::setFavourite(Store::DirectoryId directory, bool favourite)
{
    // The position check comes first because m_listings[directory] would insert a default record
    // for a directory that is not in the list.
    const int position = rowOf(directory);
    if (position < 0)
        return;
    m_listings[directory].favourite = favourite;
    DirectoryRow::setFavourite(m_list, position, favourite);
}

void DirectoryListModel::setLoginStored(Store::DirectoryId directory)
{
    const int position = rowOf(directory);
    if (position < 0)
        return;
    m_listings[directory].loginComplete = true;
    DirectoryRow::setLoginStored(m_list, position);
}

void DirectoryListModel::setLastSubmitted(Store::DirectoryId directory, const QDate& day)
{
    const int position = rowOf(directory);
    if (position < 0)
        return;
    m_listings[directory].lastSubmitted = day;
    DirectoryRow::setLastSubmitted(m_list, position, day);
}

void DirectoryListModel::setMark(Store::DirectoryId directory, DirectoryRow::Mark mark)
{
    const int position = rowOf(directory);
    if (position < 0)
        return;
    m_marks.insert(directory, mark);
    DirectoryRow::setMark(m_list, position, mark);
}

int DirectoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.count();
}

int DirectoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const
{
    // IndexIsValid turns away indexes of another model or out of range, so m_list.row is only
    // asked for an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ReportRow& row = m_list.row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.columnText(index.column());
    case Qt::DecorationRole: {
        const auto icon = m_icons.constFind(row.subItem(index.column()).reportIcon);
        // Column 0 never shows a picture, and a key with no entry in the image list shows none.
        return index.column() > 0 && icon != m_icons.cend() ? QVariant(*icon) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const auto alignment = m_alignments.constFind(index.column());
        return alignment != m_alignments.cend() ? QVariant(int(*alignment)) : QVariant();
    }
    case Qt::FontRole: {
        const auto fitted = m_fitted.constFind(index.column());
        if (fitted == m_fitted.cend())
            return {};
        const QString text = row.columnText(index.column());
        QFont font = fitted->font;
        // Shrinks by half a point until the text fits or the size reaches 6: a 9-point font tries
        // 8.5, then 8, and so on. A font sized in pixels reports a point size of -1 and is never
        // shrunk.
        while (QFontMetrics(font).horizontalAdvance(text) > fitted->width && font.pointSizeF() > 6)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        // An unchanged font gives no value, so texts that fit keep the view's own font.
        return font == fitted->font ? QVariant() : QVariant(font);
    }
    case Qt::BackgroundRole: {
        const qint32 colour = m_rowBackground ? m_rowBackground(index.row()) : 0;
        // The low byte is red, the next green, the next blue: 65280 gives green 255 with red and
        // blue 0.
        return colour != 0 ? QVariant(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DirectoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

void DirectoryListModel::setIcons(const QHash<QString, QIcon>& icons)
{
    m_icons = icons;
    // With no rows index(0, 0) would be invalid, so nothing is signalled; naming only the
    // decoration role makes the view fetch just the pictures again.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1), { Qt::DecorationRole });
}

void DirectoryListModel::setAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
}

void DirectoryListModel::fitTexts(int column, const QFont& font, int width)
{
    m_fitted.insert(column, { font, width });
}

void DirectoryListModel::setRowBackground(const std::function<qint32(int position)>& colour)
{
    m_rowBackground = colour;
    refreshBackgrounds();
}

void DirectoryListModel::refreshBackgrounds()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1), { Qt::BackgroundRole });
}

void DirectoryListModel::followSelection(QItemSelectionModel* selection)
{
    Q_ASSERT(selection->model() == this);
    m_selection = selection;
    connect(selection, &QItemSelectionModel::selectionChanged, this, &DirectoryListModel::viewSelectionChanged);
    // Clearing the pointer when the selection model is destroyed makes listSelectionChanged skip
    // the view instead of reaching a deleted object.
    connect(selection, &QObject::destroyed, this, [this] { m_selection = nullptr; });
    listSelectionChanged();
}

void DirectoryListModel::listSelectionChanged()
{
    if (!m_selection || m_syncingSelection)
        return;
    // The flag stays set while the view's selection is rewritten, so the selectionChanged this
    // raises returns at once in viewSelectionChanged instead of writing back into the list.
    m_syncingSelection = true;
    QItemSelection rows;
    for (int position = 0; position < m_list.count(); ++position) {
        if (m_list.isSelected(position))
            rows.select(index(position, 0), index(position, columns - 1));
    }
    m_selection->select(rows, QItemSelectionModel::ClearAndSelect);
    const int current = m_list.selectedRow();
    // NoUpdate moves the current index to the list's selected row without altering the selection
    // just made; with no selected row the view is left with no current index.
    m_selection->setCurrentIndex(current >= 0 ? index(current, 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
    m_syncingSelection = false;
}

void DirectoryListModel::viewSelectionChanged()
{
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    for (int position = 0; position < m_list.count(); ++position) {
        // Only rows whose state differs are passed to the list, so an unchanged row gets no call.
        const bool selected = m_selection->rowIntersectsSelection(position, {});
        if (selected != m_list.isSelected(position))
            m_list.setSelected(position, selected);
    }
    // The row clicked last is the one the handlers work on.
    const int current = m_selection->currentIndex().row();
    // The current row is set again after the pass, even when already selected, but only while the
    // view still has it selected.
    if (current >= 0 && m_selection->rowIntersectsSelection(current, {}))
        m_list.setSelected(current, true);
    m_syncingSelection = false;
}

#pragma once

#include "platform/ReportList.h"
#include "store/Records.h"
#include "submitter/DirectoryRow.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QIcon>

#include <functional>

class QItemSelectionModel;

// The submitter window's directory list: the directories' listings, keyed by id, drawn as a
// table straight over the ReportList, with no proxy, so the row a view shows at a position is
// the list's row at that position. The list sorts and selects; what a directory is (its
// favourite flag, its login, its mark) is read from its record here, never from a cell.
class DirectoryListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using Column = DirectoryRow::Column;
    static constexpr int columns = DirectoryRow::ColumnCount;

    explicit DirectoryListModel(ReportList& list, QObject* parent = nullptr);

    // Empties the list and shows `listings` (numbered in their order, to be numbered again by
    // the caller); the ids of `submitted` show the success mark.
    void fill(const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& submitted);
    // The directory's listing as the list shows it; none when it is not in the list.
    std::optional<Store::DirectoryListing> listing(Store::DirectoryId directory) const;
    int rowOf(Store::DirectoryId directory) const; // -1: not in the list
    Store::DirectoryId idAt(int position) const; // null for no row
    QList<Store::DirectoryId> ids() const; // in display order
    // The directories whose rows show the success mark, in display order.
    QList<Store::DirectoryId> submitted() const;

    // Changes of a directory's row, its record changed with it. Nothing happens for a
    // directory not in the list.
    void setFavourite(Store::DirectoryId directory, bool favourite);
    void setLoginStored(Store::DirectoryId directory); // for a directory with a login form
    void setLastSubmitted(Store::DirectoryId directory, const QDate& day);
    void setMark(Store::DirectoryId directory, DirectoryRow::Mark mark);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The captions are empty: header pictures above the list carry the headings.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The image list: a cell shows the picture of its icon key.
    void setIcons(const QHash<QString, QIcon>& icons);
    void setAlignment(int column, Qt::Alignment alignment);
    // The cells of `column` draw their texts in the view's `font`, or smaller (down to 6 points)
    // where a text would not fit `width` pixels whole: a number must not lose digits to "…".
    void fitTexts(int column, const QFont& font, int width);
    // The background of the row at a position, as r + 256 g + 65536 b; 0 keeps the view's own.
    void setRowBackground(const std::function<qint32(int position)>& colour);
    // Asks the view to draw every row's background again.
    void refreshBackgrounds();

    // Keeps a view's selection and the list's the same, whichever of them changes.
    void followSelection(QItemSelectionModel* selection);

private:
    void listSelectionChanged();
    void viewSelectionChanged();

    ReportList& m_list;
    QHash<Store::DirectoryId, Store::DirectoryListing> m_listings;
    QHash<Store::DirectoryId, DirectoryRow::Mark> m_marks;
    QHash<QString, QIcon> m_icons;
    QHash<int, Qt::Alignment> m_alignments;
    struct Fitted {
        QFont font;
        int width = 0;
    };
    QHash<int, Fitted> m_fitted;
    std::function<qint32(int)> m_rowBackground;
    QItemSelectionModel* m_selection = nullptr;
    bool m_syncingSelection = false;
};

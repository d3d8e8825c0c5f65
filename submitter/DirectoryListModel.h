#pragma once

#include "platform/ReportList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <functional>

class QItemSelectionModel;

// The submitter window's view of its directory list: a table model straight over the
// ReportList, with no proxy, so the row a view shows at a position is the list's row at that
// position. The list sorts, selects and changes; the model passes on what it is told.
class DirectoryListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int columns = 15;

    explicit DirectoryListModel(ReportList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The captions are empty: header pictures above the list carry the headings.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The image list: a cell shows the picture of its icon key.
    void setIcons(const QHash<QString, QIcon>& icons);
    void setAlignment(int column, Qt::Alignment alignment);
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
    QHash<QString, QIcon> m_icons;
    QHash<int, Qt::Alignment> m_alignments;
    std::function<qint32(int)> m_rowBackground;
    QItemSelectionModel* m_selection = nullptr;
    bool m_syncingSelection = false;
};

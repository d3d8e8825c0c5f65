#include "dialogs/frmHistory.h"

#include "platform/Twips.h"
#include "store/Class1.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

frmHistory::frmHistory(QWidget* parent)
    : PopupDialog(parent)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(9405), Twips::toPixels(7080));
    setTitleStrip(QStringLiteral("History"));
    lvHistory = Twips::place(new QTreeWidget(this), "lvHistory", 15, 540, 9340, 6520);
    lvHistory->setFont(QFont(QStringLiteral("Verdana"), 8));
    lvHistory->setRootIsDecorated(false);
    lvHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvHistory->setMouseTracking(true);
    imgClose = m_buttons.addClose(8900);
    m_buttons.finish();
    m_buttons.onClick(imgClose, [this] { accept(); });
    Form_Load();
}

void frmHistory::Form_Load()
{
    lvHistory->setHeaderLabels({ QStringLiteral("S.No."), QStringLiteral("Article Name"), QStringLiteral("Directory"),
        QStringLiteral("Date-Time"), QStringLiteral("Status") });
    const int widths[] = { 0, 1800, 3000, 1800, 1500 };
    for (int column = 0; column < 5; ++column) {
        lvHistory->headerItem()->setTextAlignment(column, Qt::AlignLeft);
        lvHistory->setColumnWidth(column, Twips::toPixels(widths[column]));
    }
    lvHistory->setColumnHidden(0, true);

    // A failing read is logged and shown; the window opens with the lines it got.
    QList<Store::HistoryLine> lines;
    Dialogs::reportedStep(QStringLiteral("frmHistory Form_Load"), [&] { lines = Class1().GetHistory(); });
    for (const Store::HistoryLine& line : lines) {
        auto* row = new QTreeWidgetItem(lvHistory);
        row->setText(0, QString::number(lvHistory->topLevelItemCount()));
        const QString cells[] = { line.articleName, line.directory, line.dateTime, line.status };
        for (int column = 1; column <= 4; ++column) {
            row->setText(column, cells[column - 1]);
            row->setToolTip(column, cells[column - 1]);
        }
    }
    // The designed widths are the least: a column widens to its longest text, so that dates and
    // statuses show whole (the list scrolls sideways when the texts are wide).
    for (int column = 1; column <= 4; ++column) {
        const int designed = lvHistory->columnWidth(column);
        lvHistory->resizeColumnToContents(column);
        lvHistory->setColumnWidth(column, std::max(designed, lvHistory->columnWidth(column)));
    }
}

/*
 * Shows the writer's sentences as a list widget whose rows keep their check state and colour in
 * item data roles, drawn by a custom delegate. Checking goes through setCheckedQuietly and then
 * one recolour pass: ColourSentenceRows lays the alternating colours and, on its first run, widens
 * the horizontal extent; HighlightCheckedSentences then paints checked rows over that. The mouse
 * and key handlers toggle nothing themselves. They only emit row and menu signals for the owner to
 * act on.
 */
#include "writer/SentenceList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <numeric>

namespace {

// Item data roles: the check state as a bool, and the colour as a QRgb held as an unsigned value,
// where 0 means never coloured.
constexpr int CheckedRole = Qt::UserRole;
constexpr int ColourRole = Qt::UserRole + 1;

} // namespace

// Draws a row in one line from its top-left corner, without margin, in its colours.
class SentenceRowDelegate final : public QStyledItemDelegate {
public:
    explicit SentenceRowDelegate(SentenceList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // A colour of 0 marks a row added but not yet coloured; it is drawn black with white text.
        const QRgb colour = index.data(ColourRole).toUInt();
        const bool focus = option.state.testFlag(QStyle::State_HasFocus);
        const QPalette& palette = option.palette;
        QColor background = focus ? palette.color(QPalette::Highlight) : QColor::fromRgb(colour);
        if (!focus && colour == 0)
            background = Qt::black;
        const QColor foreground
            = focus ? palette.color(QPalette::HighlightedText) : (colour == 0 ? QColor(Qt::white) : QColor(Qt::black));
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(foreground);
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        if (focus) {
            QStyleOptionFocusRect focusRect;
            // Copies only the QStyleOption base (rect, state, palette) into the focus option,
            // since the view item option is a different subclass.
            focusRect.QStyleOption::operator=(option);
            focusRect.backgroundColor = background;
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusRect, painter, m_list);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // Every row is at least as wide as the extent, which is 0 before the first colouring and
        // 3500 after. The list therefore scrolls horizontally over that width. The height is one
        // line of the font.
        return QSize(qMax(width, m_list->horizontalExtent()), metrics.height());
    }

private:
    SentenceList* m_list;
};

SentenceList::SentenceList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new SentenceRowDelegate(this));
    // With uniform sizes the view asks one row for its size, so a change of extent needs a new
    // layout to take effect.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // With no selection, a row's colour is its only visible state.
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse tracking lets mouseMoveEvent run without a pressed button, so the tooltip and cursor
    // stay current.
    viewport()->setMouseTracking(true);
}

void SentenceList::addSentence(const QString& text)
{
    auto* item = new QListWidgetItem(text);
    // A new row starts unchecked and uncoloured, and stays so until recolour or ColourSentenceRows
    // runs.
    item->setData(CheckedRole, false);
    item->setData(ColourRole, 0u);
    addItem(item);
}

QString SentenceList::sentence(int row) const
{
    // row must lie in 0..count()-1; the same holds for every row accessor below.
    return item(row)->text();
}

QStringList SentenceList::sentences() const
{
    QStringList texts;
    texts.reserve(count());
    for (int row = 0; row < count(); ++row)
        texts.append(sentence(row));
    return texts;
}

bool SentenceList::isChecked(int row) const
{
    return item(row)->data(CheckedRole).toBool();
}

void SentenceList::setCheckedQuietly(int row, bool checked)
{
    item(row)->setData(CheckedRole, checked);
}

void SentenceList::recolour()
{
    // The order matters: the alternation is laid first and the checked colour painted over it.
    // Swapping the two calls would wipe out the highlight.
    ColourSentenceRows();
    HighlightCheckedSentences();
}

void SentenceList::setChecked(int row, bool checked)
{
    setCheckedQuietly(row, checked);
    recolour();
}

void SentenceList::setAllChecked(bool checked)
{
    QList<int> rows(count());
    // Fills rows with 0, 1, … count()-1. An empty list gives no rows, so setRowsChecked skips the
    // recolouring.
    std::iota(rows.begin(), rows.end(), 0);
    setRowsChecked(rows, checked);
}

void SentenceList::setRowsChecked(const QList<int>& rows, bool checked)
{
    for (int row : rows)
        setCheckedQuietly(row, checked);
    if (!rows.isEmpty())
        recolour();
}

QList<int> SentenceList::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            rows.append(row);
    }
    return rows;
}

QRgb SentenceList::colourValue(int row) const
{
    return item(row)->data(ColourRole).toUInt();
}

void SentenceList::setColour(int row, QRgb colour)
{
    item(row)->setData(ColourRole, colour);
}

void SentenceList::ColourSentenceRows()
{
    // On an empty list the extent is not set, so it stays 0.
    if (count() == 0)
        return;
    for (int row = 0; row < count(); ++row)
        setColour(row, row % 2 == 0 ? EvenRowColour : OddRowColour);
    if (m_extent != HorizontalExtent) {
        m_extent = HorizontalExtent;
        // The extent changes only on the first colouring. The delayed layout makes the view ask
        // the delegate's sizeHint again with the wider width.
        scheduleDelayedItemsLayout();
    }
}

void SentenceList::HighlightCheckedSentences()
{
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            setColour(row, CheckedColour);
    }
}

void SentenceList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        // A right press emits wherever it lands, on a row or not.
        emit rightPressed(event->globalPosition().toPoint());
        return;
    }
    // itemAt gives null for a press below the last row, and then nothing is emitted.
    QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed) {
        // Making the pressed row current before the signal lets the receiver rely on currentRow,
        // and the row is drawn focused.
        setCurrentItem(pressed);
        emit rowLeftPressed(row(pressed));
    }
}

void SentenceList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        // At the start of the current row's visible part: a row is far wider than the list
        // (HorizontalExtent), so its centre lies outside the window.
        if (currentItem())
            scrollToItem(currentItem());
        // With no current item the rect is empty, so the menu opens at the viewport's top-left
        // corner.
        const QRect shown = visualItemRect(currentItem()).intersected(viewport()->rect());
        const QPoint at = shown.isEmpty() ? QPoint(0, 0) : QPoint(shown.left(), shown.center().y());
        emit rightPressed(viewport()->mapToGlobal(at));
        return;
    }
    // Space, Return and Enter are consumed here and never reach the base handler.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentRow() >= 0) {
        emit rowKeyPressed(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void SentenceList::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    const bool empty = count() == 0;
    // The tooltip and cursor are recomputed on every move, so they follow the list as it empties
    // or fills.
    setToolTip(empty ? QStringLiteral("(Empty)") : QStringLiteral("Click to Select / UnSelect"));
    viewport()->setCursor(empty ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

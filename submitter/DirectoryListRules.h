#pragma once

#include <QList>
#include <QString>

// The directory list's rules that need no widget: the page-rank bar, the cell tooltips, the
// per-row background colours and the header pictures that sort the list.
namespace DirectoryListRules {

// The width in twips of the page-rank bar for a page-rank text ("  7"): 107 per point, 0 for
// a text that holds no number ("-").
int pageRankBarWidth(const QString& pageRankText);

// The tooltip of a cell: the row's number in the hidden column 0, the tag in the icon columns
// 3, 10, 12 and 13, nothing for "-", else the cell's text.
QString cellTooltip(int column, const QString& text, const QString& tag);

bool isIconColumn(int column);

// A header picture over the list: a normal picture and, for a sortable column, the sorted
// picture stacked on it.
struct HeaderPicture {
    const char* normal;
    const char* sorted; // nullptr: not sortable
    const char* caption;
    int left; // twips
    int width;
    int sortKey; // the list column it sorts by; -1 when none
};
const QList<HeaderPicture>& headerPictures();

} // namespace DirectoryListRules

// One background colour per list row by display position, plus one spare entry; 0 means
// the row keeps the list's own background. Positions outside the table have no colour.
class RowColorTable final {
public:
    static constexpr quint32 hovered = 0xE7F4FC; // RGB(252, 244, 231), red in the low byte
    static constexpr quint32 plain = 0xFFFFFF;

    // Sizes the table to the indices 0 to `rowCount`, keeping the values it holds.
    void resize(int rowCount);
    int size() const { return int(m_colors.size()); }
    // `row` is 1-based; a row outside the table throws std::out_of_range.
    void SetRowBackColor(int row, quint32 color);
    quint32 colorAt(int position) const;

private:
    QList<quint32> m_colors;
};

// The row under the mouse, highlighted: `highlight` colours every row and answers whether
// the list must repaint (false while the mouse stays over the same row).
class HoverHighlight final {
public:
    explicit HoverHighlight(RowColorTable& colors)
        : m_colors(colors)
    {
    }

    int HoverRow = 0; // 1-based; 0: none (also right after a refill)

    bool HighlightHoverRow(int row, int rowCount);

private:
    RowColorTable& m_colors;
};

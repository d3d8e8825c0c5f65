/*
 * Holds the directory list's fixed column rules (page-rank bar width, icon columns, tooltips,
 * header pictures) and its row colours, with a hover highlight that paints one row and resets the
 * rest.
 */
#include "submitter/DirectoryListRules.h"

#include <stdexcept>

namespace DirectoryListRules {

int pageRankBarWidth(const QString& pageRankText)
{
    bool number = false;
    const int rank = pageRankText.trimmed().toInt(&number);
    // Surrounding blanks are ignored and text that is no whole number gives 0: " 4 " gives 428,
    // "n/a" gives 0.
    return number ? 107 * rank : 0;
}

bool isIconColumn(int column)
{
    return column == 3 || column == 10 || column == 12 || column == 13;
}

QString cellTooltip(int column, const QString& text, const QString& tag)
{
    if (isIconColumn(column))
        return tag;
    // A lone "-" gets no tooltip, except in column 0, where it is shown as it is.
    if (column != 0 && text == QLatin1String("-"))
        return {};
    return text;
}

const QList<HeaderPicture>& headerPictures()
{
    static const QList<HeaderPicture> pictures {
        { "imgSNo", nullptr, "S.No", 75, 810, -1 },
        { "imgArtDir", "imgArtDirClick", "Directory Name", 885, 2355, 2 },
        { "imgEdit", nullptr, "Edit", 3240, 555, -1 },
        { "imgGooglePR", "imgGooglePRClick", "Page Rank", 3795, 1140, 4 },
        { "imgAlexaRank", "imgAlexaRankClick", "Traffic Rank", 4935, 1155, 5 },
        { "imgLastSub", "imgLastSubClick", "Last Submitted", 6090, 1365, 6 },
        { "imgAddedOn", "imgAddedOnClick", "Added On", 7455, 1500, 7 },
        { "imgHtml", "imgHtmlClick", "HTML", 8955, 690, 8 },
        { "imgLogin", "imgLoginClick", "Login", 9645, 1185, 9 },
        { "imgAuto", "imgAuto_clk", "Auto Submit", 10830, 1380, 11 },
        // The favourite column's sorted picture exists but is never shown: it cannot be sorted.
        { "imgFavn", nullptr, "Favorites", 12210, 960, -1 },
        { "imgUserNotes", "imgNotesClick", "Notes", 13170, 2085, 14 },
    };
    return pictures;
}

} // namespace DirectoryListRules

void RowColorTable::resize(int rowCount)
{
    // One slot more than rows, new slots 0: after resize(3) SetRowBackColor takes rows 1 to 4 and
    // throws for row 5.
    m_colors.resize(rowCount + 1, 0);
}

void RowColorTable::SetRowBackColor(int row, quint32 color)
{
    if (row < 1 || row > m_colors.size())
        throw std::out_of_range("no colour entry for this row");
    // Rows count from 1, so row 1 fills the slot colorAt reads at position 0.
    m_colors[row - 1] = color;
}

quint32 RowColorTable::colorAt(int position) const
{
    return position >= 0 && position < m_colors.size() ? m_colors.at(position) : 0;
}

bool HoverHighlight::HighlightHoverRow(int row, int rowCount)
{
    // An unchanged hover row returns false and nothing is repainted; a row outside 1..rowCount
    // leaves every row plain.
    if (HoverRow == row)
        return false;
    for (int i = 1; i <= rowCount; ++i) {
        try {
            m_colors.SetRowBackColor(i, i == row ? RowColorTable::hovered : RowColorTable::plain);
        } catch (const std::out_of_range&) {
            // A row the table does not cover keeps its colour; the others go on.
        }
    }
    HoverRow = row;
    return true;
}

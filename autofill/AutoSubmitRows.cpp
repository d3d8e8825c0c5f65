/*
 * Derives the auto-submit dialog's row positions and scroll range from the fixed frame height and
 * row pitch.
 */
#include "autofill/AutoSubmitRows.h"

#include <cmath>

namespace Autofill::AutoSubmitRows {

int rowTop(int row)
{
    return row == 1 ? 100 : pitch * row - 295;
}

int contentHeight(int rows)
{
    return rows > 0 ? rowTop(rows) + 200 : 0;
}

int scrollMaximum(int rows)
{
    const int content = contentHeight(rows);
    if (frameHeight >= content)
        return -1;
    // Rounded to the nearest, halves to the even number.
    return int(std::nearbyint(double(content - frameHeight) / pitch + 1));
}

int scrolledTop(int row, int scrollValue)
{
    return rowTop(row) - pitch * scrollValue;
}

} // namespace Autofill::AutoSubmitRows

/*
 * Moves the band one drag step, trading height between the list and the browser.
 */
#include "submitter/PaneSplitter.h"

bool PaneBand::dragStep(int y)
{
    if (y == 0)
        return false;
    // For y = -100 with listHeight 2535, 2435 > 50, so the list shrinks and the browser grows.
    const bool allowed = y < 0 ? listHeight > minimumHeight && listHeight + y > minimumHeight
                               : browserHeight > minimumHeight && browserHeight - y > minimumHeight;
    if (!allowed)
        return false;
    browserHeight -= y;
    listHeight += y;
    browserTop += y;
    frame1Top += y;
    frameDownTop += y;
    frameUpTop += y;
    return true;
}

#pragma once

// Where the auto-submit dialog puts its rows, in twips within its frame: row 1 at 100, every
// later row 400 lower than the one before (the first gap is 405). The frame shows twelve rows;
// from thirteen on a scroll bar moves them by whole rows.
namespace Autofill::AutoSubmitRows {

constexpr int frameHeight = 5045;
constexpr int pitch = 400;

int rowTop(int row); // row from 1
int contentHeight(int rows); // the last row's top plus 200; 0 without rows
int scrollMaximum(int rows); // -1: no scroll bar
int scrolledTop(int row, int scrollValue);

} // namespace Autofill::AutoSubmitRows

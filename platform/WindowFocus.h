#pragma once

class QWidget;

// A window disabled while a pop-up shows loses the keyboard focus, and once enabled again its
// first control would take it ("Write Articles"). `keep` notes the control that has the focus
// in the window of `widget` now, before the windows are disabled; `giveBack` returns the focus
// to it once they are enabled again, if it still takes input.
namespace WindowFocus {

void keep(QWidget* widget);
void giveBack();

} // namespace WindowFocus

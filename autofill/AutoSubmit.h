#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class FillTargetAdapter;

// Opens the named directories one after the other in automatic mode. A name is looked up
// afresh in the list each time (exactly, first row only); a missing name is skipped.
// `unloadDialog` runs at the first found name (the auto-submit dialog closes); pass none to
// keep it. The next directory is opened only when the current one's pages are done, or
// after `waitMs`. The driver stops when its window goes or the program is ending.
void AutoSubmitToDirectories(
    FillTargetAdapter& window, const QStringList& colDirNames, const std::function<void()>& unloadDialog, int waitMs);

#pragma once

#include "store/Records.h"

#include <QList>
#include <QString>

#include <functional>

namespace Autofill {

class FillTargetAdapter;

// One directory of a run: empty `failure` when the article reached it.
struct AutoSubmitResult {
    Store::IdName directory;
    QString failure;
};

// Opens the chosen directories one after the other in automatic mode. Each is looked up
// afresh in the list by its id, so of two directories with one name each opens its own row;
// an id without a row is skipped. `unloadDialog` runs at the first directory found (the
// auto-submit dialog closes); pass none to keep it. The next directory is opened only when the current one's pages are
// done, or after `waitMs`; then its row's under-way mark gives way to its result. The driver stops when its window goes
// or the program is ending. Returns each directory's result, in order.
QList<AutoSubmitResult> AutoSubmitToDirectories(FillTargetAdapter& window, const QList<Store::IdName>& directories,
    const std::function<void()>& unloadDialog, int waitMs);

// What a run did, in words: how many directories received the article, and each one that
// did not, with the reason.
QString AutoSubmitSummary(const QList<AutoSubmitResult>& results);

} // namespace Autofill

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Autofill {

class FillTargetAdapter;

// One directory of a run: empty `failure` when the article reached it.
struct AutoSubmitResult {
    QString name;
    QString failure;
};

// Opens the named directories one after the other in automatic mode. A name is looked up
// afresh in the list each time (exactly, first row only); a missing name is skipped.
// `unloadDialog` runs at the first found name (the auto-submit dialog closes); pass none to
// keep it. The next directory is opened only when the current one's pages are done, or
// after `waitMs`; then its row's under-way mark gives way to its result. The driver stops
// when its window goes or the program is ending. Returns each name's result, in order.
QList<AutoSubmitResult> AutoSubmitToDirectories(
    FillTargetAdapter& window, const QStringList& colDirNames, const std::function<void()>& unloadDialog, int waitMs);

// What a run did, in words: how many directories received the article, and each one that
// did not, with the reason.
QString AutoSubmitSummary(const QList<AutoSubmitResult>& results);

} // namespace Autofill

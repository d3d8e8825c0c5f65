#include "autofill/AutoSubmit.h"

#include "autofill/DirectoryOutcomes.h"
#include "platform/Failure.h"
#include "platform/Wait.h"

namespace {

int findRow(const AutoSubmitWindow& window, const QString& name)
{
    const int rows = window.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (window.rowDirectoryName(row) == name)
            return row;
    }
    return -1;
}

// The directory's row shows its result in place of the under-way mark: the success mark, or
// the plain row (the summary says why). The row is looked up afresh: opening the directory
// may have refilled the list.
AutoSubmitResult showResult(AutoSubmitWindow& window, const QString& name)
{
    AutoSubmitResult result { name, DirectoryOutcomes::notInList() };
    continueAfterFailure([&] {
        const int row = findRow(window, name);
        if (row < 0)
            return;
        result.failure = window.failureOf(row);
        window.setRowIcon(row, result.failure.isEmpty() ? QStringLiteral("AutoChecked") : QString());
    });
    return result;
}

} // namespace

QList<AutoSubmitResult> AutoSubmitToDirectories(
    AutoSubmitWindow& window, const QStringList& colDirNames, const std::function<void()>& unloadDialog, int waitMs)
{
    QList<AutoSubmitResult> results;
    bool dialogUnloaded = !unloadDialog;
    for (const QString& name : colDirNames) {
        int row = -1;
        continueAfterFailure([&] { row = findRow(window, name); });
        if (row < 0) {
            results.append({ name, DirectoryOutcomes::notInList() });
            continue;
        }
        if (!dialogUnloaded) {
            dialogUnloaded = true;
            continueAfterFailure(unloadDialog);
        }
        continueAfterFailure([&] { window.setRowIcon(row, QStringLiteral("AutoCheckedRed")); });
        continueAfterFailure([&] { window.selectRow(row); });
        window.setAutomaticMode(true);
        continueAfterFailure([&] { window.ListView1_DblClick(); });
        // A result page that comes late must not be credited to the next directory.
        continueAfterFailure([&] { waitWhile([&] { return window.fillingBusy(); }, waitMs); });
        window.setAutomaticMode(false);
        results.append(showResult(window, name));
    }
    return results;
}

QString AutoSubmitSummary(const QList<AutoSubmitResult>& results)
{
    QStringList failed;
    for (const AutoSubmitResult& result : results) {
        if (!result.failure.isEmpty())
            failed.append(QStringLiteral("Not submitted to \"%1\": %2.").arg(result.name, result.failure));
    }
    const QString count = QStringLiteral("The article was submitted to %1 of %2 %3.")
                              .arg(results.size() - failed.size())
                              .arg(results.size())
                              .arg(results.size() == 1 ? QStringLiteral("directory") : QStringLiteral("directories"));
    // A blank line between the count and the list of directories it missed.
    return failed.isEmpty() ? count : count + QStringLiteral("\n\n") + failed.join(QLatin1Char('\n'));
}

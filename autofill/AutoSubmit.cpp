#include "autofill/AutoSubmit.h"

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

} // namespace

void AutoSubmitToDirectories(
    AutoSubmitWindow& window, const QStringList& colDirNames, const std::function<void()>& unloadDialog, int waitMs)
{
    bool dialogUnloaded = !unloadDialog;
    for (const QString& name : colDirNames) {
        int row = -1;
        continueAfterFailure([&] { row = findRow(window, name); });
        if (row < 0)
            continue;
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
    }
}

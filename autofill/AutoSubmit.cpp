#include "autofill/AutoSubmit.h"

#include "autofill/DirectoryOutcomes.h"
#include "autofill/FillTargetAdapter.h"
#include "platform/Failure.h"
#include "platform/OutsideText.h"
#include "platform/Wait.h"

#include <QPointer>

namespace Autofill {

// Event loops nest up to six deep during an automatic run in Velloric, each one a wait on
// the stack of the one before:
//   the auto-submit dialog (exec) > this driver's wait for a directory's pages
//   > the double click's wait for the browser > a form-filling run started by a finished
//   download > its page script's answer, or its pause between steps.
// Trevalle's hidden window has the same chain without the dialog. Anything may happen in the
// inner loops: the user closes the main window (its work windows go by deleteLater, which
// may run in any of these loops), or the program quits (every loop ends, and every later
// one at once). It is safe because every wait returns whether to go on (WaitEnd::stopped,
// false from the double click, WaitStopped from a page step), each is guarded by the object
// whose members the code after it touches, and every level gives up on "stop": the filling
// run sends the page nothing more, the double click returns false, and this driver returns
// without touching the window or its adapter, which went with it. Runs never nest
// (FormFilling queues them), so the depth stays bounded.

namespace {

    // The directory's row shows its result in place of the under-way mark: the success mark, or
    // the plain row (the summary says why). The row is looked up afresh: opening the directory
    // may have refilled the list.
    AutoSubmitResult showResult(FillTargetAdapter& window, const Store::IdName& directory)
    {
        AutoSubmitResult result { directory, DirectoryOutcomes::notInList() };
        continueAfterFailure([&] {
            const Store::DirectoryId id = directory.id;
            if (!window.hasDirectory(id))
                return;
            result.failure = window.failureOf(id);
            window.setMark(id, result.failure.isEmpty() ? RowMark::Submitted : RowMark::None);
        });
        return result;
    }

} // namespace

QList<AutoSubmitResult> AutoSubmitToDirectories(FillTargetAdapter& window, const QList<Store::IdName>& directories,
    const std::function<void()>& unloadDialog, int waitMs)
{
    QList<AutoSubmitResult> results;
    // The adapter belongs to the window: once the window is gone, neither may be touched.
    const QPointer<QObject> alive(window.guard());
    const bool guarded = !alive.isNull();
    const auto gone = [&] { return guarded && alive.isNull(); };
    bool dialogUnloaded = !unloadDialog;
    for (const Store::IdName& directory : directories) {
        const Store::DirectoryId id = directory.id;
        bool listed = false;
        continueAfterFailure([&] { listed = window.hasDirectory(id); });
        if (!listed) {
            results.append({ directory, DirectoryOutcomes::notInList() });
            continue;
        }
        if (!dialogUnloaded) {
            dialogUnloaded = true;
            continueAfterFailure(unloadDialog);
            if (gone())
                return results;
        }
        continueAfterFailure([&] { window.setMark(id, RowMark::UnderWay); });
        continueAfterFailure([&] { window.selectDirectory(id); });
        window.setAutomaticMode(true);
        bool goOn = true;
        continueAfterFailure([&] { goOn = window.openDirectory(id); });
        if (gone())
            return results;
        // A result page that comes late must not be credited to the next directory.
        if (goOn)
            continueAfterFailure(
                [&] { goOn = !waitWhile([&] { return window.fillingBusy(); }, waitMs, alive).stopped; });
        if (gone())
            return results;
        window.setAutomaticMode(false);
        results.append(showResult(window, directory));
        if (!goOn)
            return results;
    }
    return results;
}

QString AutoSubmitSummary(const QList<AutoSubmitResult>& results)
{
    QStringList failed;
    for (const AutoSubmitResult& result : results) {
        if (!result.failure.isEmpty())
            failed.append(
                QStringLiteral("Not submitted to \"%1\": %2.").arg(outsideText(result.directory.name), result.failure));
    }
    const QString count = QStringLiteral("The article was submitted to %1 of %2 %3.")
                              .arg(results.size() - failed.size())
                              .arg(results.size())
                              .arg(results.size() == 1 ? QStringLiteral("directory") : QStringLiteral("directories"));
    // A blank line between the count and the list of directories it missed.
    return failed.isEmpty() ? count : count + QStringLiteral("\n\n") + failed.join(QLatin1Char('\n'));
}

} // namespace Autofill

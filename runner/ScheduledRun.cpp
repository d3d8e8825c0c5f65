#include "runner/ScheduledRun.h"

#include "autofill/AutoSubmit.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "runner/Form1.h"

#include <algorithm>

namespace Runner {

namespace {

    // One entry per directory the article did not reach, with the reason.
    void logFailedDirectories(const Form1& window, const QString& articleId, const QList<Store::IdName>& directories)
    {
        for (const Store::IdName& directory : directories) {
            const QString reason = window.failureOf(directory.id);
            if (reason.isEmpty())
                continue;
            continueAfterFailure([&] {
                ErrorLog::ExceptionHandle(0,
                    QStringLiteral("The scheduled article %1 was not submitted to the directory \"%2\": %3.")
                        .arg(articleId, directory.name, reason),
                    QStringLiteral("Scheduled run"));
            });
        }
    }

} // namespace

SchedulerPass::Outcome runScheduleInHiddenWindow(
    qint64 scheduleId, const QString& articleId, const QList<Store::IdName>& directories)
{
    // A request to end waits until these directories are done and the window is gone.
    const Termination::Work work;
    Form1 window(scheduleId, articleId);
    const bool loaded = window.Form_Load();
    if (loaded) {
        Autofill::AutoSubmitToDirectories(
            window.fillTarget(), directories, {}, Settings::waitMs(Settings::Key::BrowserWaitSeconds));
        window.waitForLateResult();
    }
    // Broken off by the program's end, the run has no outcome for the directory: nothing
    // failed there, and whoever keeps the record decides whether it is tried again.
    if (Termination::requested() && window.coldiridsAuto.isEmpty())
        throw Failure(
            QStringLiteral("Trevalle was asked to end before the scheduled article %1 was submitted.").arg(articleId));
    if (!loaded)
        return { true, false, {} };
    logFailedDirectories(window, articleId, directories);
    const bool loginUnread = std::any_of(directories.cbegin(), directories.cend(),
        [&window](const Store::IdName& directory) { return window.loginUnread(directory.id); });
    return { false, loginUnread, window.coldiridsAuto };
}

} // namespace Runner

#include "runner/ScheduledRun.h"

#include "autofill/AutoSubmit.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "runner/Form1.h"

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

SchedulerPass::Outcome runScheduleInHiddenWindow(const QString& articleId, const QList<Store::IdName>& directories)
{
    // A request to end waits until these directories are done and the window is gone.
    const Termination::Work work;
    Form1 window(articleId);
    if (!window.Form_Load())
        return { true, {} };
    Autofill::AutoSubmitToDirectories(
        window.fillTarget(), directories, {}, Settings::waitMs(Settings::Key::BrowserWaitSeconds));
    window.waitForLateResult();
    logFailedDirectories(window, articleId, directories);
    return { false, window.coldiridsAuto };
}

} // namespace Runner

#include "runner/ScheduledRun.h"

#include "autofill/AutoSubmit.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "runner/Form1.h"
#include "store/ScheduleProgress.h"

#include <algorithm>

namespace Runner {

namespace {

    // One entry per directory the article did not reach, with the reason. A login that could
    // not be read is told by the scheduler, once, however often the directory is tried.
    void logFailedDirectories(const Form1& window, Store::ArticleId articleId, const QList<Store::IdName>& directories)
    {
        for (const Store::IdName& directory : directories) {
            const QString reason = window.failureOf(directory.id);
            if (reason.isEmpty() || window.loginUnread(directory.id) || window.loginGone(directory.id))
                continue;
            continueAfterFailure([&] {
                ErrorLog::ExceptionHandle(0,
                    QStringLiteral("The scheduled article %1 was not submitted to %2: %3.")
                        .arg(articleId.toString(), Store::directoryInWords(directory.id, directory.name), reason),
                    QStringLiteral("Scheduled run"));
            });
        }
    }

    template <typename Predicate> bool anyOf(const QList<Store::IdName>& directories, const Predicate& holds)
    {
        return std::any_of(directories.cbegin(), directories.cend(),
            [&holds](const Store::IdName& directory) { return holds(directory.id); });
    }

} // namespace

SchedulerPass::Outcome runScheduleInHiddenWindow(
    Store::ScheduleId scheduleId, Store::ArticleId articleId, const QList<Store::IdName>& directories)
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
        throw Failure(QStringLiteral("Trevalle was asked to end before the scheduled article %1 was submitted.")
                          .arg(articleId.value()));
    SchedulerPass::Outcome outcome;
    outcome.offline = !loaded;
    if (!loaded)
        return outcome;
    logFailedDirectories(window, articleId, directories);
    outcome.loginUnread = anyOf(directories, [&](Store::DirectoryId id) { return window.loginUnread(id); });
    outcome.loginGone = anyOf(directories, [&](Store::DirectoryId id) { return window.loginGone(id); });
    for (const Store::IdName& directory : directories) {
        if (window.loginUnread(directory.id))
            outcome.loginUnreadWhy = window.loginUnreadWhy(directory.id);
        if (window.loginGone(directory.id))
            outcome.loginGoneWhy = window.loginGoneWhy(directory.id);
    }
    outcome.clickUnmarked = anyOf(directories, [&](Store::DirectoryId id) { return window.clickUnmarked(id); });
    outcome.successIds = window.coldiridsAuto;
    return outcome;
}

} // namespace Runner

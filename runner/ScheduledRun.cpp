#include "runner/ScheduledRun.h"

#include "autofill/AutoSubmit.h"
#include "platform/Settings.h"
#include "runner/Form1.h"

SchedulerPass::Outcome runScheduleInHiddenWindow(const QString& articleId, const QStringList& directoryNames)
{
    Form1 window(articleId);
    if (!window.Form_Load())
        return { true, {} };
    AutoSubmitToDirectories(window.filling(), directoryNames, {}, Settings::waitMs(Settings::Key::BrowserWaitSeconds));
    window.waitForLateResult();
    return { false, window.coldiridsAuto };
}

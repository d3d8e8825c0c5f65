#pragma once

#include "runner/SchedulerPass.h"

namespace Runner {

// Runs one schedule row in a freshly loaded hidden submission window: the automatic-submission
// driver opens the named directories one after the other, and the window is unloaded after
// the row, once a result page still on its way from the last directory has come (or the
// setting LateResultWaitSeconds has passed). Offline at the load, nothing is opened.
SchedulerPass::Outcome runScheduleInHiddenWindow(const QString& articleId, const QStringList& directoryNames);

} // namespace Runner

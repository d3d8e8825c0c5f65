#pragma once

#include "runner/SchedulerPass.h"

namespace Runner {

// Runs the directories of a schedule row (one at a time, as the scheduler hands them)
// in a freshly loaded hidden submission window: the automatic-submission driver opens them one
// after the other, and the window is unloaded once a result page still on its way from the
// last one has come (or the setting LateResultWaitSeconds has passed). Offline at the load,
// nothing is opened.
SchedulerPass::Outcome runScheduleInHiddenWindow(
    Store::ScheduleId scheduleId, Store::ArticleId articleId, const QList<Store::IdName>& directories);

} // namespace Runner

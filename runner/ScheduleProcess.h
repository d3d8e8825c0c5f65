#pragma once

#include "runner/SchedulerPass.h"

#include <QString>

// Each run of a schedule's directory runs in a child process of Trevalle: the web engine, its
// profile and its helper processes end with the child after it, so between runs the scheduler
// holds no more than it did at its start. The child is this program again, started with
// `childArgument`; it gets the article and the directory (its id and name) on its standard input and answers the
// outcome on its standard output. It dies with its parent, so a killed Trevalle leaves no run behind.
namespace Runner::ScheduleProcess {

inline const QString childArgument = QStringLiteral("--run-schedule");

// The parent's side: a SchedulerPass::RunSchedule. Throws Failure when the child ends without
// an outcome (it could not start, crashed or answered nothing readable).
SchedulerPass::Outcome runInChild(
    Store::ScheduleId scheduleId, Store::ArticleId articleId, const QList<Store::IdName>& directories);

// The child's side: reads the row, runs it through `run` and writes the outcome. Returns
// the child's exit code.
int serveParent(const SchedulerPass::RunSchedule& run);

} // namespace Runner::ScheduleProcess

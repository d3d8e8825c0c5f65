#pragma once

#include "store/ListView.h"

#include <QString>

// What the data-access classes read of the program's submission window: the submitter window
// in Velloric, the hidden submission window in Trevalle. The window that implements it
// installs itself with `setSubmissionWindow`; tests install their own.
class SubmissionWindow {
public:
    virtual ~SubmissionWindow() = default;

    virtual QString currentArticleId() const = 0; // the hidden label `Label1`; "0" = a new article
    virtual QString currentDirectoryId() const = 0; // the hidden label `lblDirId`
    virtual void setCurrentDirectoryId(const QString& id) = 0;
    virtual ListView& directoryList() = 0; // `ListView1`
    virtual QString browserLocation() const = 0; // the browser's current address
};

// What the schedule operations read of Velloric's schedule window.
class ScheduleWindow {
public:
    virtual ~ScheduleWindow() = default;

    virtual QString scheduleArticleId() const = 0; // its hidden label `Label1`
    virtual ListView& directoryList() = 0; // its `ListView1`
    virtual ListView& pendingSchedules() = 0; // its `lvArtSchedule`
};

// Not owned; null when the window goes. An operation that needs a window that is not there
// fails with a std::logic_error.
void setSubmissionWindow(SubmissionWindow* window);
SubmissionWindow& submissionWindow();
void setScheduleWindow(ScheduleWindow* window);
ScheduleWindow& scheduleWindow();

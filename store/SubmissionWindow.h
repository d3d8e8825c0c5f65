#pragma once

#include "store/ReportList.h"

#include <QString>

// What the data-access classes read of the program's submission window: the submitter window
// in Velloric, the hidden submission window in Trevalle. The browser- and driver-facing part
// of that window is FillTarget (autofill/), so nothing here needs the browser.
class SubmissionWindow {
public:
    virtual ~SubmissionWindow() = default;

    virtual QString currentArticleId() const = 0; // the hidden label `Label1`; "0" = a new article
    virtual QString currentDirectoryId() const = 0; // the hidden label `lblDirId`
    virtual void setCurrentDirectoryId(const QString& id) = 0;
    virtual ReportList& directoryList() = 0; // `ListView1`
    virtual QString browserLocation() const = 0; // the browser's `LocationURL`
};

// What the schedule operations read of Velloric's schedule window.
class ScheduleWindow {
public:
    virtual ~ScheduleWindow() = default;

    virtual QString scheduleArticleId() const = 0; // its hidden label `Label1`
    virtual ReportList& directoryList() = 0; // its `ListView1`
    virtual ReportList& pendingSchedules() = 0; // its `lvArtSchedule`
};

// Makes `window` the program's window of its kind while the registration lives: a window
// registers itself in its load and the registration ends with the window. Registrations
// stack: the newest one is current, and ending one removes only its own entry, so the window
// registered before becomes current again whatever order the windows go in.
template <class Window> class WindowRegistration {
public:
    explicit WindowRegistration(Window& window);
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    // The current window; null when none is registered.
    static Window* current();

private:
    Window* m_window;
};

using SubmissionWindowRegistration = WindowRegistration<SubmissionWindow>;
using ScheduleWindowRegistration = WindowRegistration<ScheduleWindow>;

// The current window. An operation that needs a window that is not there fails with a
// std::logic_error.
SubmissionWindow& submissionWindow();
ScheduleWindow& scheduleWindow();

#include "store/SubmissionWindow.h"

#include <stdexcept>

namespace {

SubmissionWindow* currentSubmissionWindow = nullptr;
ScheduleWindow* currentScheduleWindow = nullptr;

} // namespace

void setSubmissionWindow(SubmissionWindow* window)
{
    currentSubmissionWindow = window;
}

SubmissionWindow& submissionWindow()
{
    if (!currentSubmissionWindow)
        throw std::logic_error("no submission window is loaded");
    return *currentSubmissionWindow;
}

void setScheduleWindow(ScheduleWindow* window)
{
    currentScheduleWindow = window;
}

ScheduleWindow& scheduleWindow()
{
    if (!currentScheduleWindow)
        throw std::logic_error("no schedule window is loaded");
    return *currentScheduleWindow;
}

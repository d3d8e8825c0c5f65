#pragma once

#include <QString>
#include <QStringList>

namespace Dialogs {

// How the desktop starts Trevalle at log-on for this program folder: the name of the autostart
// entry and the command it runs. Trevalle beside this program; for a folder named by
// VELLORIC_HOME, started on that folder, under a name of that folder's own.
struct CompanionStart {
    QString entryName;
    QStringList command;
};
CompanionStart companionStart();

// Makes the desktop start Trevalle, the program folder's companion program, at every log-on,
// and tells the user the submission is scheduled when that worked. A failed write says
// nothing: the schedule is stored all the same.
void RegisterSchedulerAtLogon();

} // namespace Dialogs

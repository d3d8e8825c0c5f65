#pragma once

#include <QString>
#include <QStringList>

namespace Dialogs {

// How the desktop starts Trevalle at log-on for this program folder: the name of the autostart
// entry and the command it runs, the Trevalle beside this program. An installed copy working on
// its user's folder has the one entry "Korvath"; any other program folder, whichever way it was
// chosen, an entry "Korvath-<key of the folder>" that starts Trevalle on that folder.
struct CompanionStart {
    QString entryName;
    QStringList command;
};
// Throws Failure when the program folder or the programs' own cannot be named
// (ProgramFolder::path).
CompanionStart companionStart();

// Makes the desktop start Trevalle, the program folder's companion program, at every log-on,
// and tells the user the submission is scheduled when that worked. A path that no entry can
// carry is told instead; any other failed write says nothing: the schedule is stored all the same.
void RegisterSchedulerAtLogon();

} // namespace Dialogs

#pragma once

namespace Dialogs {

// Makes the desktop start Trevalle, the program folder's companion program, at every log-on,
// and tells the user the submission is scheduled when that worked. A failed write says
// nothing: the schedule is stored all the same.
void RegisterSchedulerAtLogon();

} // namespace Dialogs

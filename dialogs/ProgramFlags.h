#pragma once

// Program-wide flags the submitter window shares with its dialogs; false at every start.
namespace ProgramFlags {

// Set by the delete confirmation's Yes for the delete button's second run, which clears it.
inline bool DeleteConfirmed = false;

// Set when the user asks the login notice not to appear again; never cleared while the
// program runs, and not kept.
inline bool LoginNoticeOff = false;

} // namespace ProgramFlags

#pragma once

// Velloric's wait while another program holds the database: its windows keep answering, a
// note over them says why nothing moves, under the busy pointer, and the note's "Give Up" (or
// Escape, or its close button) ends the wait at once. The work that waited then fails as held
// by another program, and keeps or tells what it could not store.
namespace DatabaseWaitNote {

// Every later wait for the local file (Db::setLocalWait) shows the note, and lasts up to the
// setting DatabaseWaitSeconds.
void install();

} // namespace DatabaseWaitNote

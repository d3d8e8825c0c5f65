#pragma once

#include <QString>

// The folder of the user's sockets and locks: the session's run-time folder when it is the
// user's alone, else "velloric" in the user's cache folder, made and kept owner-only. Never a
// name in a folder every user shares, where another user could put a socket or a lock first.
namespace RuntimeFolder {

// Throws Failure when neither folder is the user's alone.
QString path();

} // namespace RuntimeFolder

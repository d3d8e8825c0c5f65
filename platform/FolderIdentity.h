#pragma once

#include <QString>

// Each program folder's identity of its own: a random id kept in its file "Velloric.id", made
// at the first use. The keyring entries a folder keeps carry it, so two folders of one user
// (a build's and an installed copy's, or a copy named by VELLORIC_HOME) never read, replace or
// delete each other's passwords. The file also keeps the folder's path and its place on the
// file system (device and inode), which a copy cannot carry: a folder copied with its id file
// is given a new id of its own in every order of copying and moving, while one that was moved
// keeps it. Whatever else lies at the file's name (a link, a pipe, a folder, a damaged or
// empty file) is never followed nor waited on: it is put aside as "Velloric.id.damaged", the
// user is told once that the folder's stored logins can no longer be found, and the folder
// gets a new id. The id is read and made under the lock "Velloric.id.lock", which the system
// lets go of when its holder ends; anything but a lock file of this user's at that name (a
// second name of another file and a read-only file among them) is put aside as
// "Velloric.id.lock.damaged" in the same way, and the error log says so. A stopped holder of
// that lock is named at once, in the failure of id().
namespace FolderIdentity {

// Throws Failure when the id cannot be kept in the folder; its text ends a sentence that says
// what could not be done.
QString id();

// The folder this program folder was copied from, when id() found it to be a copy in this
// run and gave it an id of its own; "" when it did not. The logins stored for that folder are
// not read here: this folder's must be entered again.
QString copiedFrom();

} // namespace FolderIdentity

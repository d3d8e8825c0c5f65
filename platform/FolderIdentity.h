#pragma once

#include <QString>

// Each program folder's identity of its own: a random id kept in its file "Velloric.id", made
// at the first use. The keyring entries a folder keeps carry it, so two folders of one user
// (a build's and an installed copy's, or a copy named by VELLORIC_HOME) never read, replace or
// delete each other's passwords. A folder copied with its id file is given a new id of its
// own, while one that was moved keeps it.
namespace FolderIdentity {

// Throws Failure when the id cannot be kept in the folder; its text ends a sentence that says
// what could not be done.
QString id();

} // namespace FolderIdentity

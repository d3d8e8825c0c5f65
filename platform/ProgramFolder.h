#pragma once

#include <QFileDevice>
#include <QString>

// The folder both programs work from: the one named by VELLORIC_HOME; else, for an installed
// copy, the user's own folder ($XDG_DATA_HOME/Velloric); else the folder the executable runs
// from (a build tree's program folder). Everything the programs keep and ship lives here.
namespace ProgramFolder {

// Throws Failure, saying to rename the folder, when its path is not UTF-8 text: Qt opens files
// by text, and would open those of such a folder elsewhere. Never the working directory.
QString path();

// The folder the running executable works on when VELLORIC_HOME names none: an installed
// copy's user folder, or the executable's own folder. Throws as path() does.
QString ownPath();

// The folder the running executable lies in, its links resolved. Throws as path() does.
QString executableFolder();

// `relative` uses "/" separators, for example "images/btn_help.bmp".
QString filePath(const QString& relative);

// The picture "images/<imageFile>" of the program folder; empty (no picture) when the folder
// cannot be named, so that a window can still tell the user so.
QString picturePath(const QString& imageFile);

// One name for one folder, however its path was spelt: links resolved; the absolute path of
// a folder that does not exist, or whose resolved path is not UTF-8 text.
QString canonical(const QString& folder);

// The files that hold the user's data (the settings, the database, the error log) are their
// owner's alone: they are made with this mode, and every opening takes back a wider one,
// whoever gave it. A file of another owner stays as it is.
constexpr QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
void keepPrivate(const QString& path);

// The read-only shipped files of an installed copy, found from the executable's folder
// (<prefix>/lib/velloric beside <prefix>/share/velloric); empty for a build tree, whose
// program folder holds its shipped files itself.
QString installedShippedFolder(const QString& executableFolder);

// Makes an installed copy's user folder (owner-only) and fills it from the shipped files: the
// files the user changes only when missing, the others brought up to date. Nothing to do for a
// build tree or a folder named by VELLORIC_HOME. Throws when the folder or the executable's own
// cannot be named (path()), the folder cannot be made or filled, or it is not the user's
// (requireOwnFolder).
void prepare();

// Throws, saying what to do, when `folder` is not a full path, exists and belongs to another
// user, or cannot be looked at (a missing folder is fine: it is made as the user's).
void requireOwnFolder(const QString& folder);

// The filling itself, for a given shipped folder and program folder.
void fill(const QString& shippedFolder, const QString& programFolder);

} // namespace ProgramFolder

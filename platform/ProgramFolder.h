#pragma once

#include <QFileDevice>
#include <QString>

// The folder both programs work from: the one named by VELLORIC_HOME; else, for an installed
// copy, the user's own folder ($XDG_DATA_HOME/Velloric); else the folder the executable runs
// from (a build tree's program folder). Everything the programs keep and ship lives here.
namespace ProgramFolder {

QString path();

// The folder the running executable works on when VELLORIC_HOME names none: an installed
// copy's user folder, or the executable's own folder.
QString ownPath();

// `relative` uses "/" separators, for example "images/btn_help.bmp".
QString filePath(const QString& relative);

// One name for one folder, however its path was spelt: links resolved; the absolute path of
// a folder that does not exist.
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
// build tree or a folder named by VELLORIC_HOME. Throws when the folder cannot be made or filled,
// or belongs to another user (requireOwnFolder).
void prepare();

// Throws, saying what to do, when `folder` exists and belongs to another user.
void requireOwnFolder(const QString& folder);

// The filling itself, for a given shipped folder and program folder.
void fill(const QString& shippedFolder, const QString& programFolder);

} // namespace ProgramFolder

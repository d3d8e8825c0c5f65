#pragma once

#include <QFileDevice>
#include <QString>

// The folder both programs work from: the one named by VELLORIC_HOME, else the folder the
// executable runs from. Everything the programs keep and ship lives here.
namespace ProgramFolder {

QString path();

// `relative` uses "/" separators, for example "images/btn_help.bmp".
QString filePath(const QString& relative);

// The files that hold the user's data (the settings, the database, the error log) are their
// owner's alone: they are made with this mode, and every opening takes back a wider one,
// whoever gave it. A file of another owner stays as it is.
constexpr QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
void keepPrivate(const QString& path);

} // namespace ProgramFolder

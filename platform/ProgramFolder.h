#pragma once

#include <QString>

// The folder both programs work from: the one named by VELLORIC_HOME, else the folder the
// executable runs from. Everything the programs keep and ship lives here.
namespace ProgramFolder {

QString path();

// `relative` uses "/" separators, for example "images/btn_help.bmp".
QString filePath(const QString& relative);

} // namespace ProgramFolder

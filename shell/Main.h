#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// The project path from the command line ("" when none); written once by Main before the main
// window is shown, read by its load.
extern QString strCmdProjectPath;

// The writer preview's RTF at the last hand-over to the spinner or right after a project load.
extern QString strLastPreviewRTF;

// The program's start: refuses a second instance (telling the user and bringing the running
// one to the front), keeps the command-line project path, shows the main window and runs the
// program until the main window is unloaded. Returns the process's exit code.
int Main(QApplication& app);

// 1 when an instance of the program is running for this user, else 0.
int IsAlreadyRunning();

// Restores the running instance's main window (or else its pop-up) when minimised and brings it
// to the front; never fails.
void ActivateRunningInstance();

// The project path that the command-line arguments (the program's own path left out) carry:
// one trailing, then one leading double quote removed; "" unless the text then ends in ".vlr"
// exactly, in that letter case.
QString ProjectPathFromArguments(const QStringList& arguments);

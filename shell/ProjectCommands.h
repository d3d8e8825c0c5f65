#pragma once

#include "shell/ProjectFile.h"

#include <QString>

class ProjectWorkspace;

// The project commands New, Open and Save of the main window, the opening of a project named
// on the command line, and the spinner's side of the switch to it (the hand-over of the
// writer's article). They keep the current project file and the saved flag.
class ProjectCommands final {
public:
    // `lastPreviewRtf`: the preview's RTF at the last hand-over or project load.
    ProjectCommands(ProjectWorkspace& workspace, QString& lastPreviewRtf);

    void cmdNewProject_Click();
    void cmdOpenProject_Click();
    void cmdSaveProject_Click();

    // Start-up with a project: loads it without making it the current file. A project that
    // cannot be read is reported and the program starts without it.
    void loadCommandLineProject(const QString& path);

    // Hands the preview to the spinner when it changed since the last hand-over, asking
    // first when the spinner holds prepared work. False when the switch ends here.
    bool handOverToSpinner();

    // The writer or the spinner holds work (sentences, a written or a spinner's article) that
    // differs from the project as last saved, opened or begun.
    bool hasUnsavedChanges() const;
    // Asks whether to save unsaved changes, again until a Save really saved or the answer is No.
    // False when the user cancelled.
    bool askToSaveChanges();

    QString strProjectPath; // the current project file; "" when none
    bool blnSaved = false;

    static QString fileFilter() { return QStringLiteral("VLR Project (*.vlr)|*.vlr"); }

private:
    enum class SaveChoice { Chosen, Cancelled, Declined };

    ProjectState collect() const;
    ProjectState collectWindows() const; // the windows' part, without the store
    void markSaved();
    bool save(const QString& path);
    SaveChoice chooseSavePath();
    bool saveForHandOver();
    bool load(const QString& path, bool resetSpinnerFirst);
    void clearReplacements();
    void resetSpinnerForHandOver();

    ProjectWorkspace& m_workspace;
    QString& m_lastPreviewRtf;
    ProjectState m_savedWindows; // the windows' part when the project was last saved, opened or begun
};

#pragma once

#include <QString>

class ProjectWorkspace;
struct ProjectState;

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

    QString strProjectPath; // the current project file; "" when none
    bool blnSaved = false;

    static QString fileFilter() { return QStringLiteral("VLR Project (*.vlr)|*.vlr"); }

private:
    enum class SaveChoice { Chosen, Cancelled, Declined };

    ProjectState collect() const;
    bool save(const QString& path);
    SaveChoice chooseSavePath();
    bool saveForHandOver();
    bool load(const QString& path, bool resetSpinnerFirst);
    void clearReplacements();
    void resetSpinnerForHandOver();

    ProjectWorkspace& m_workspace;
    QString& m_lastPreviewRtf;
};

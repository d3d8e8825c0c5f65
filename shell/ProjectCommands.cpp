/*
 * Carries out New, Open and Save for the main window, the start-up load of a project named on the
 * command line, and the hand-over from writer to spinner. Each command works on the windows
 * through the shared ProjectWorkspace and reads or writes files through SaveProject and
 * LoadProject, with the replacement store copied between its own file and the project. A snapshot
 * of the windows' part is taken at construction and after each save, load or New, and
 * hasUnsavedChanges compares against it. strProjectPath and blnSaved carry the current file and
 * the outcome of the last Save from one command to the next, and askToSaveChanges loops on that
 * flag.
 */
#include "shell/ProjectCommands.h"

#include "dictionary/modSynonyms.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "shell/ProjectFile.h"
#include "shell/ProjectWorkspace.h"

#include <QFileInfo>

namespace {

// The two-character line break the texts are searched and cut at; the cutting loops step over it
// two characters at a time.
const QString kLineBreak = QStringLiteral("\r\n");

// The written article: the preview's text without its word-count header line and the blank
// lines and blanks after it. Without a line break to cut at (an edited header) the text is
// taken whole.
QString withoutWordCountLine(const QString& text)
{
    if (!text.contains(QLatin1String("(Words ")))
        return text;
    // The header is taken to end at the first line break, wherever "(Words " was found. Example:
    // "(Words 2)\r\n\r\n  Hi" has its break at 9; the loop skips two breaks and two blanks, start
    // reaches 15, and "Hi" is returned.
    const qsizetype lineBreak = text.indexOf(kLineBreak);
    if (lineBreak < 0)
        return text;
    qsizetype start = lineBreak;
    while (start < text.size() && (text.at(start) == QLatin1Char(' ') || text.mid(start, 2) == kLineBreak)) {
        start += text.at(start) == QLatin1Char(' ') ? 1 : 2;
    }
    return text.mid(start);
}

// The preview without its word-count header paragraph and the empty paragraph after it.
Rtf::RichText withoutWordCountHeader(const RichTextBox& preview)
{
    Rtf::RichText rich { preview.text(), preview.formats() };
    // Unlike withoutWordCountLine, text before the header is kept and only one empty paragraph
    // after it is cut. Example: "(Words 2)\r\n\r\nHi" gives start 0, end 11 past the header's
    // break and 13 past the empty line, and removing 13 characters leaves "Hi".
    const qsizetype start = rich.text.indexOf(QLatin1String("(Words"));
    if (start < 0)
        return rich;
    qsizetype end = rich.text.indexOf(kLineBreak, start);
    end = end < 0 ? rich.text.size() : end + 2;
    if (rich.text.mid(end, 2) == kLineBreak)
        end += 2;
    rich.text.remove(start, end - start);
    // The formats lose the same range as the text.
    rich.formats.remove(start, end - start);
    return rich;
}

QString previewRtf(const RichTextBox& preview)
{
    // This RTF is what handOverToSpinner compares to tell whether the preview changed since the
    // last hand-over or load.
    return Rtf::write(preview.text(), preview.formats());
}

void showFailure(const std::exception& e)
{
    // A failure is shown as a plain message holding the exception's text; each caller then decides
    // whether to go on or stop.
    Messages::showOk(QString::fromStdString(e.what()));
}

} // namespace

// The first snapshot is taken here, so what the windows hold at start counts as saved until it
// changes. It reads the workspace, so the workspace must already be built.
ProjectCommands::ProjectCommands(ProjectWorkspace& workspace, QString& lastPreviewRtf)
    : m_workspace(workspace)
    , m_lastPreviewRtf(lastPreviewRtf)
    , m_savedWindows(collectWindows())
{
}

ProjectState ProjectCommands::collectWindows() const
{
    ProjectState project;
    m_workspace.collectWriter(project);
    m_workspace.collectSpinner(project);
    return project;
}

ProjectState ProjectCommands::collect() const
{
    ProjectState project = collectWindows();
    // Only saving reads the store file; the change snapshots leave it out.
    project.replacementStore = readReplacementStore();
    return project;
}

void ProjectCommands::markSaved()
{
    m_savedWindows = collectWindows();
}

bool ProjectCommands::hasUnsavedChanges() const
{
    // A replacement always changes the article too, so the store need not be read.
    const bool hasWork = m_workspace.sentenceRowCount() > 0 || !m_workspace.article().text().trimmed().isEmpty()
        || !withoutWordCountLine(m_workspace.preview().text()).trimmed().isEmpty();
    return hasWork && collectWindows() != m_savedWindows;
}

bool ProjectCommands::askToSaveChanges()
{
    if (!hasUnsavedChanges())
        return true;
    // Cleared first so only a Save made inside this loop ends it; a Save that is cancelled,
    // declined or refused leaves it false and the question comes again.
    blnSaved = false;
    while (!blnSaved) {
        const int answer = Messages::askYesNoCancel(QStringLiteral("There are unsaved changes in your Project.\r\n"
                                                                   "Do you want to save them?"));
        if (answer == Messages::Cancel)
            return false;
        if (answer == Messages::No)
            return true;
        cmdSaveProject_Click();
    }
    return true;
}

bool ProjectCommands::save(const QString& path)
{
    try {
        // An error thrown as std::exception while collecting or writing is shown and becomes
        // false.
        SaveProject(path, collect());
        return true;
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
}

ProjectCommands::SaveChoice ProjectCommands::chooseSavePath()
{
    // The chosen name becomes the current file at once; it is cleared again below when an existing
    // file is not to be replaced.
    strProjectPath = FileDialogs::saveFileName(QStringLiteral("Save Project"), fileFilter());
    if (strProjectPath.isEmpty())
        return SaveChoice::Cancelled;
    // Open and the command line take only ".vlr" files, so a name typed without one gets it.
    if (QFileInfo(strProjectPath).suffix().isEmpty())
        strProjectPath += QStringLiteral(".vlr");
    if (!QFileInfo::exists(strProjectPath))
        return SaveChoice::Chosen;
    // Yes keeps the name; No and Cancel both forget it, but only No comes back as Declined, which
    // makes the caller clear the saved flag.
    const int answer = Messages::askYesNoCancel(strProjectPath + QStringLiteral(" already exists...\n")
        + QStringLiteral("Would you like to replace the existing file?"));
    if (answer == Messages::Yes)
        return SaveChoice::Chosen;
    strProjectPath.clear();
    return answer == Messages::No ? SaveChoice::Declined : SaveChoice::Cancelled;
}

void ProjectCommands::cmdSaveProject_Click()
{
    // When the spinner's article is empty, the writer's text (the preview without its word-count
    // line) is put into it as plain text, so a project is not saved without an article while the
    // writer has one.
    const QString written = withoutWordCountLine(m_workspace.preview().text());
    RichTextBox& article = m_workspace.article();
    if (article.text().isEmpty() && !written.isEmpty())
        article.setText(written);
    if (article.text().isEmpty() && written.isEmpty()) {
        Messages::showOk(QStringLiteral("Please create an article before saving."));
        return;
    }
    if (strProjectPath.isEmpty()) {
        const SaveChoice choice = chooseSavePath();
        // Cancelled leaves the flag as it was.
        if (choice == SaveChoice::Declined)
            blnSaved = false;
        if (choice != SaveChoice::Chosen)
            return;
    }
    if (!save(strProjectPath)) {
        strProjectPath.clear(); // the next Save asks for a place again
        return;
    }
    // The flag and the snapshot change only after the file was written.
    blnSaved = true;
    markSaved();
    Messages::showOk(QStringLiteral("Project saved successfully."));
}

void ProjectCommands::clearReplacements()
{
    modSynonyms::ClearReplacements(modSynonyms::storePath());
}

void ProjectCommands::cmdNewProject_Click()
{
    if (!askToSaveChanges())
        return;
    // The windows are emptied before the store is cleared; a store that cannot be cleared is
    // reported, but the new project still begins.
    m_workspace.newWriterProject();
    m_workspace.resetSpinner(ProjectWorkspace::SpinnerReset::NewProject);
    m_workspace.showPrepareState(false); // an empty article cannot be spun
    try {
        clearReplacements();
    } catch (const std::exception& e) {
        showFailure(e);
    }
    // The new project has no file yet, so the next Save asks for one; the snapshot of the emptied
    // windows makes it count as unchanged.
    strProjectPath.clear();
    blnSaved = false;
    markSaved();
}

bool ProjectCommands::load(const QString& path, bool resetSpinnerFirst)
{
    // Everything is read and checked, and the store put back, before a window changes.
    ProjectState project;
    try {
        project = LoadProject(path);
        writeReplacementStore(project.replacementStore);
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
    // Open clears the spinner before filling it; the start-up load fills windows that hold nothing
    // yet.
    if (resetSpinnerFirst) {
        m_workspace.resetSpinner(ProjectWorkspace::SpinnerReset::Open);
        blnSaved = false;
    }
    m_workspace.applyWriter(project);
    m_workspace.applySpinner(project);
    // Computed after applySpinner, from the loaded count and the total-words caption the spinner
    // now shows.
    m_workspace.setChangeCaption(changePercentage(project.countPink, m_workspace.totalWordsCaption()));
    m_workspace.showPrepareState(project.articleLocked);
    // Recorded so the next hand-over does not take the loaded preview for a change and overwrite
    // the loaded spinner article.
    m_lastPreviewRtf = previewRtf(m_workspace.preview());
    markSaved();
    return true;
}

void ProjectCommands::cmdOpenProject_Click()
{
    // Opening replaces the spinner's work and the writer's preview and keyword: the same
    // question as New comes first, before the file is chosen.
    if (!askToSaveChanges())
        return;
    const QString path = FileDialogs::openFileName(QStringLiteral("Open Project"), fileFilter());
    if (path.isEmpty()) {
        strProjectPath.clear();
        return;
    }
    if (!QFileInfo::exists(path)) {
        strProjectPath = path;
        Messages::showOk(QStringLiteral("No Project Found. Please choose an existing project file."));
        return;
    }
    // Only a project that loaded becomes the current file; on failure load has changed no window.
    if (load(path, true))
        strProjectPath = path;
}

void ProjectCommands::loadCommandLineProject(const QString& path)
{
    // The result is dropped: load has already shown any failure.
    load(path, false);
}

bool ProjectCommands::saveForHandOver()
{
    // Without a current file one must be chosen; declining or cancelling stops the hand-over.
    if (strProjectPath.isEmpty() && chooseSavePath() != SaveChoice::Chosen)
        return false;
    return save(strProjectPath);
}

void ProjectCommands::resetSpinnerForHandOver()
{
    m_workspace.resetSpinner(ProjectWorkspace::SpinnerReset::HandOver);
    // A throw from clearing the store skips the flag below and reaches the caller, which reports
    // it and goes on.
    clearReplacements();
    blnSaved = false;
}

bool ProjectCommands::handOverToSpinner()
{
    RichTextBox& preview = m_workspace.preview();
    const QString currentRtf = previewRtf(preview);
    // An empty preview, or one whose RTF matches the last hand-over or load, leaves the spinner's
    // article alone. Example: switching twice without editing hands the text over only once.
    if (!preview.text().isEmpty() && currentRtf != m_lastPreviewRtf) {
        const Rtf::RichText transfer = withoutWordCountHeader(preview);
        RichTextBox& article = m_workspace.article();
        // A locked article means the spinner holds prepared work that the transfer replaces, so
        // the user is asked first; an unlocked one is overwritten at once.
        if (article.locked()) {
            const int answer = Messages::askYesNoCancel(
                QStringLiteral("You have unsaved changes in article spinner. Please save your project, or all changes "
                               "will be lost.\r\nDo you want to save them?"));
            // Cancel, or Yes with a save that was declined, cancelled or failed, keeps the writer
            // open and leaves the remembered RTF unchanged.
            if (answer == Messages::Cancel || (answer == Messages::Yes && !saveForHandOver()))
                return false;
            try {
                // With Yes the article arrives while the spinner still ignores its changes.
                if (answer == Messages::Yes)
                    article.setRichText(transfer.text, transfer.formats);
                resetSpinnerForHandOver();
            } catch (const std::exception& e) {
                showFailure(e);
            }
            // With No the article is placed after the reset, so it arrives in the emptied spinner.
            if (answer == Messages::No)
                article.setRichText(transfer.text, transfer.formats);
        } else {
            article.setRichText(transfer.text, transfer.formats);
        }
    }
    // Remembered even when nothing was handed over, so after an emptied preview the old text
    // counts as a change again.
    m_lastPreviewRtf = currentRtf;
    return true;
}

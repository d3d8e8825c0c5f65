/*
 * Declares MainWorkspace, the ProjectWorkspace that works directly on a Mirelda writer and an
 * frmSpinner spinner.
 */
#pragma once

#include "shell/ProjectWorkspace.h"

class Mirelda;
class frmSpinner;

// The project commands' view of the real writer and spinner windows.
class MainWorkspace final : public ProjectWorkspace {
public:
    // Both windows are held by reference, so each must outlive this object.
    MainWorkspace(Mirelda& writer, frmSpinner& spinner);

    RichTextBox& preview() override;
    int sentenceRowCount() const override;
    void collectWriter(ProjectState& project) const override;
    void applyWriter(const ProjectState& project) override;
    void newWriterProject() override;

    RichTextBox& article() override;
    void collectSpinner(ProjectState& project) const override;
    void applySpinner(const ProjectState& project) override;
    void resetSpinner(SpinnerReset kind) override;
    QString totalWordsCaption() const override;
    void setChangeCaption(const QString& caption) override;
    void showPrepareState(bool prepared) override;

private:
    Mirelda& m_writer;
    frmSpinner& m_spinner;
};

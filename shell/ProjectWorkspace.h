#pragma once

#include "shell/ProjectFile.h"

class RichTextBox;

// What the project commands and the hand-over reach of the writer and the spinner windows:
// the two articles, and the windows' project state gathered and put back whole. The main
// window implements it over the real windows; tests over plain fields.
class ProjectWorkspace {
public:
    virtual ~ProjectWorkspace() = default;

    // The writer
    virtual RichTextBox& preview() = 0; // rtbTextPreview
    virtual int sentenceRowCount() const = 0;
    virtual void collectWriter(ProjectState& project) const = 0;
    // Appends the sub-topics, sentences and addresses; replaces the preview, and the keyword
    // when the project has one.
    virtual void applyWriter(const ProjectState& project) = 0;
    // The writer's newProject, and the sub-topic flag set.
    virtual void newWriterProject() = 0;

    // The spinner
    virtual RichTextBox& article() = 0; // rtbArticle
    virtual void collectSpinner(ProjectState& project) const = 0;
    // Title, article, reserved keywords, locked flag, option buttons, counter and the two
    // collections (emptied first).
    virtual void applySpinner(const ProjectState& project) = 0;

    // The spinner's part of each reset (the store and the main window's state are the
    // commands' own):
    //  HandOver: unlock the article, empty colWrdsinBlue, txtDisplaySyn, txtArticleTitle,
    //            strReserved and lblTotalArticles; iCountPink 0; enable Image1 and
    //            imgPrepare; blnArticleChange False; lblChange ""; lvwSynonyms emptied.
    //  NewProject: the same, the article's text emptied, lblWordDensity "" and
    //            lblTotalWords "Total Words: 0" (the counters of an empty article).
    //  Open: empty txtDisplaySyn, the article and txtArticleTitle; strReserved "";
    //        iCountPink 0; blnArticleChange False; lblWordDensity and lblChange "";
    //        lvwSynonyms emptied.
    enum class SpinnerReset { HandOver, NewProject, Open };
    virtual void resetSpinner(SpinnerReset kind) = 0;

    // The "Total Words: n" caption of the spinner, and its change caption.
    virtual QString totalWordsCaption() const = 0;
    virtual void setChangeCaption(const QString& caption) = 0;
    // Prepared: Prepare for Spin disabled with its rollover picture and the workflow buttons
    // enabled; else the reverse.
    virtual void showPrepareState(bool prepared) = 0;
};

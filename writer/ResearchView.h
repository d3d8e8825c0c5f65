#pragma once

#include "writer/SectionWords.h"
#include "writer/SentenceRanking.h"

#include <QString>
#include <QStringList>

// What the research run needs of the writer window: its keyword box, lists, options, buttons,
// lock, progress display and project commands. The writer window implements it; tests give a
// window-free one.
class ResearchView {
public:
    virtual ~ResearchView() = default;

    virtual QString keyword() const = 0;
    virtual void setKeyword(const QString& text) = 0;
    virtual void focusKeyword() = 0;

    virtual int sentenceRowCount() const = 0;
    // Appends the rows with their sources, then removes repeated rows and recolours the list.
    virtual void appendSentences(const QList<ListedSentence>& rows) = 0;
    virtual void selectFirstSentence() = 0;

    virtual QStringList subTopics() const = 0;
    virtual void setSubTopics(const QStringList& entries) = 0;
    virtual QString selectedSubTopic() const = 0;
    virtual void markSubTopicSearch() = 0; // the list's next click shows the first sentence row

    virtual LanguageTicks languageTicks() const = 0;
    virtual int sentenceLimit() const = 0;

    virtual void setResearchPicture(const QString& imageFile) = 0; // a file of the "images" folder
    virtual void enableResearch() = 0;
    virtual void setStopEnabled(bool enabled) = 0;
    virtual void clearResearchHover() = 0;
    // Disables the writer and the main window (true) or enables them again (false).
    virtual void lockForResearch(bool locked) = 0;
    virtual void showProgress(bool shown) = 0; // hiding also empties the progress label
    virtual void setProgress(int value, const QString& label) = 0;

    virtual bool hasUnsavedChanges() const = 0; // the project differs from its last saved state
    virtual bool saveProject() = 0; // true when the project was saved
    virtual void newProject() = 0;
    virtual void showCompletionNotice() = 0;
};

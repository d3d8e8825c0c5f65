#pragma once

#include "writer/ResearchView.h"
#include "writer/frmSearchComplete.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Mirelda;
class ResearchRun;

// Connects the writer window's research click, Enter key and sub-topic search commands to
// the research run, and shows the run on the window's controls. It lives as a child of the
// window.
class MireldaResearch final : public QObject, public ResearchView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MireldaResearch)

public:
    explicit MireldaResearch(Mirelda& window);
    ~MireldaResearch() override;

    // The main window's Save command (true when it saved the project), New command and whether
    // the project has unsaved changes. Until they are set, the window's project signals stand in,
    // a save counts as done and listed sentences count as unsaved.
    void setProjectCommands(
        std::function<bool()> save, std::function<void()> newProject, std::function<bool()> hasUnsavedChanges);

    ResearchRun& run() { return *m_run; }
    frmSearchComplete* notice() const { return m_notice; }

    QString keyword() const override;
    void setKeyword(const QString& text) override;
    void focusKeyword() override;
    int sentenceRowCount() const override;
    void appendSentences(const QList<ListedSentence>& rows) override;
    void selectFirstSentence() override;
    QStringList subTopics() const override;
    void setSubTopics(const QStringList& entries) override;
    QString selectedSubTopic() const override;
    void markSubTopicSearch() override;
    LanguageTicks languageTicks() const override;
    int sentenceLimit() const override;
    void setResearchPicture(const QString& imageFile) override;
    void enableResearch() override;
    void setStopEnabled(bool enabled) override;
    void clearResearchHover() override;
    void lockForResearch(bool locked) override;
    void showProgress(bool shown) override;
    void setProgress(int value, const QString& label) override;
    bool hasUnsavedChanges() const override;
    bool saveProject() override;
    void newProject() override;
    void showCompletionNotice() override;

private:
    Mirelda& m_window;
    ResearchRun* m_run;
    QPointer<frmSearchComplete> m_notice;
    QList<QPointer<QWidget>> m_lockedForResearch; // what the research lock disabled
    std::function<bool()> m_save;
    std::function<void()> m_newProject;
    std::function<bool()> m_hasUnsavedChanges;
};

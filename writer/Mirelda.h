#pragma once

#include "platform/PictureButton.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class RichTextBox;
class RichTextView;
class SentenceList;

// True while the writer is the work window last shown; the submitter reads it to choose
// where a new article comes from.
inline bool blnWriterActive = false;

// The article writer's work window: keyword and options, the sub-topic and sentence lists,
// the sentence box and the article preview with its word count. The research run, the
// project commands and publishing live elsewhere and are reached through the signals below.
class Mirelda final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Mirelda)

public:
    explicit Mirelda(QWidget* parent = nullptr);
    ~Mirelda() override;

    // The window's load: the progress bar's colours, the default options and those of
    // "Settings.xml". Its creator runs it once the window exists.
    void Form_Load();

    // Controls, by the names the rest of the program knows them by.
    QLineEdit* txtSearchKeyword;
    QLabel* lblLanguage;
    PictureButton* imgSelectLanguages;
    QLabel* lblSentences;
    PictureButton* imgSentencesPerSearch;
    PictureButton* imgResearch;
    PictureButton* imgStop;
    QLabel* lblProgressBarStatus;
    QFrame* shapeProgressBar;
    QProgressBar* ProgressBar1;
    QLabel* lblProgressBar;
    QTreeWidget* lvSubTopicKeyword;
    SentenceList* lstSentence;
    PictureButton* imgtransferSelected;
    RichTextBox* rtbCompleteSentence;
    RichTextView* rtbCompleteSentenceView;
    QLabel* txtGetURLSentence;
    RichTextBox* rtbTextPreview;
    RichTextView* rtbTextPreviewView;
    QLineEdit* txtAddCustomSubTopic;
    PictureButton* imgAddCustomSubTopic;
    PictureButton* imgNewProject;
    PictureButton* imgOpenProject;
    PictureButton* imgSaveProject;
    PictureButton* imgPublishArticles;
    QTimer* Timer1;
    QLabel* lblFormCaptionForTaskbar;

    // The option menus; their ticks are the only store of the two choices.
    QMenu* mnuOptions;
    QMenu* mnuOptionsLanguage;
    QAction* mnuOptionsLanguageEnglish;
    QAction* mnuOptionsLanguageSpanish;
    QAction* mnuOptionsLanguageGerman;
    QAction* mnuOptionsLanguageFrench;
    QAction* mnuOptionsLanguageItalian;
    QAction* mnuOptionsLanguagePortuguese;
    QAction* mnuOptionsLanguageDutch;
    QAction* mnuOptionsLanguageIndonesian;
    QAction* mnuOptionsLanguageFinnish;
    QAction* mnuOptionsLanguageNorwegian;
    QMenu* mnuOptionsNumberOfResults;
    QAction* mnuOptionsNumberOfResults100; // " 50"
    QAction* mnuOptionsNumberOfResults200; // " 100"
    QAction* mnuOptionsNumberOfResultsMaximum;

    // Pop-up menus of the sentence list, the preview and the sub-topic list.
    QMenu* mnuPopUp;
    QAction* mnuPopUpSelectAll;
    QAction* mnuPopUpUnselectAll;
    QAction* mnuPopUpDeleteSentence;
    QAction* mnuPopUpCopyToSubTopic;
    QMenu* mnuPopUp3;
    QAction* mnuPopUp3CopyToClipBoard;
    QMenu* mnuPopUp4;
    QAction* mnuPopUp4NewSearchWithSelectedSubTopic;
    QAction* mnuPopUp4FurtherSearchWithSelectedSubTopic;
    QAction* mnuPopUp4DeleteSelectedSubTopic;

    // Set by a sub-topic click, the sub-topic searches and New; cleared by the next left
    // press on a non-empty sentence list.
    bool blnLvSubTopicKeyword = false;
    // The source address of each sentence row, in row order: entry i belongs to row i.
    QStringList colSentenceUrls;
    // imgResearch shows its rollover picture.
    bool blnResearchHover = false;

    // The language items in menu order, and the sentence-count items (" 50", " 100", " Maximum").
    QList<QAction*> languageItems() const;
    QList<QAction*> sentenceCountItems() const;

    // Public operations.
    QString GetSentencesForSubTopic(const QString& SelectedKeyword);
    void PreviewArticle();
    void WordCountPreviewArticle();
    void Redundancy(SentenceList* list1);
    void RedundancyInListView(QTreeWidget* ListView1);
    void LockAllControl(QWidget* frmForm, bool blnLock);
    void ReplaceInvalidCharacterFromSearchTextBox(QLineEdit* text1);
    QString CheckSpaces(const QString& m_str) const;
    void newProject();
    void LoadWriterSettings();

    // Handlers that other code runs as well.
    void imgResearch_Click();
    void imgNewProject_Click();
    void imgOpenProject_Click();
    void imgSaveProject_Click();
    void imgPublishArticles_Click();
    void imgSelectLanguages_Click();
    void imgSentencesPerSearch_Click();
    void imgtransferSelected_Click();
    void imgAddCustomSubTopic_Click();
    void lstSentence_Click();
    void lstSentence_LeftPress();
    void lvSubTopicKeyword_Click();
    bool lvSubTopicKeyword_AfterLabelEdit(QTreeWidgetItem* item, const QString& NewString);
    void mnuPopUpDeleteSentence_Click();
    void mnuPopUp4DeleteSelectedSubTopic_Click();
    void EnableSentenceMenu();
    void EnableSubTopicMenu();
    void EnablePreviewMenu();

signals:
    // The research click (button or Enter in the keyword box).
    void researchRequested();
    // The sub-topic list's two search commands.
    void newSearchWithSubTopicRequested();
    void furtherSearchWithSubTopicRequested();
    // The project buttons: the main window's New, Open and Save commands.
    void newProjectRequested();
    void openProjectRequested();
    void saveProjectRequested();
    // The publish button: the publishing window.
    void publishRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void connectHandlers();
    void connectListHandlers();
    void chooseItem(QAction* item, const QList<QAction*>& menuItems, QLabel* label, const QString& labelStart);
    void chooseLanguage(QAction* item);
    void chooseSentenceCount(QAction* item);
    void DeleteCheckedSentences(SentenceList* list);
    void clearSourceLink();
    void showSourceLink(int row);
    QTreeWidgetItem* selectedSubTopic() const;
    void onButtonMove(PictureButton* button);
    void onBackgroundMove();

    RolloverGroup m_rollovers;
    bool blnAnySentenceChecked = false;
    bool blnAllSentencesChecked = false;
};

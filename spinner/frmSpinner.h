#pragma once

#include "platform/PictureButton.h"
#include "platform/RichTextBox.h"
#include "platform/RichTextView.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class SpunArticleReceiver;

// The spinner work window. An article is prepared (every known word and phrase coloured, the
// article locked), an occurrence is picked by a click or a drag, and the options ticked in
// the synonym list are recorded in the replacement store.
//
// Its public fields and controls are the spinner's state that the shell, the project file
// and the spin read and write directly.
class frmSpinner final : public QWidget {
    Q_OBJECT

public:
    explicit frmSpinner(QWidget* parent = nullptr);

    // The window's load: empties the replacement store. Its creator runs it once the window
    // exists.
    void Form_Load();

    // Public state, read and written by the other windows.
    bool blnArticleChange = false; // the program itself changes the article: Change does nothing
    QStringList colUnwanted;
    qint32 iCountPink = 0; // occurrences with chosen options
    QString strReserved; // reserved keywords, comma-separated
    qint32 inumsyn1 = 0;
    QStringList colBuffer; // the dictionary line (CR LF ended) of every scanned occurrence
    QStringList colWrdsinBlue; // "text" "æ" "first_afterLast" of every blue occurrence
    bool globalOption = false;
    SpunArticleReceiver* submitter = nullptr; // where spun articles are handed; set by the main window

    // The current occurrence: its first position and the one after its last (1-based); 0
    // before the first click or drag.
    qint32 iOccurStart = 0;
    qint32 iOccurEnd = 0;

    void cmdHighlight_Click(); // the highlighting scan; it locks the article
    int GetVerticalScrollPos() const;
    void SetVerticalScrollPos(int position);
    void FillSynonymView(const QString& word); // adds one row per synonym of the word
    bool IsReservedKeyword(const QString& text) const;

    // Controls
    RichTextBox* rtbArticle;
    RichTextView* rtbArticleView;
    RichTextBox* txtArticleTitle;
    RichTextView* txtArticleTitleView;
    QPlainTextEdit* txtDisplaySyn;
    QTreeWidget* lvwSynonyms;
    QCheckBox* chkCheckAll;
    QLineEdit* txtAddSyn;
    PictureButton* imgAddSyn;
    PictureButton* imgPrepare;
    PictureButton* Image1;
    PictureButton* imgReservedKeywords;
    PictureButton* imgUseForAll;
    PictureButton* imgClearAll;
    PictureButton* imgSpin;
    PictureButton* imgNewProject;
    PictureButton* imgOpenProject;
    PictureButton* imgSaveProject;
    QFrame* frameSpin;
    QRadioButton* opSelected;
    QRadioButton* opAll;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* lblTotalWords;
    QLabel* lblWordDensity;
    QLabel* lblChange;
    QLabel* lblTotalArticles;
    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QFrame* Frame1;
    QRadioButton* opText;
    QRadioButton* opWord;
    QRadioButton* opRTF;

    // Handlers, public so that the shell and the tests can run them as a user would.
    void imgPrepare_Click();
    void Image1_Click();
    void imgReservedKeywords_Click();
    void Form_Activate();
    void rtbArticle_Change();
    void rtbArticle_KeyUp(int key);
    void rtbArticle_MouseDown(Qt::MouseButton button, int charIndex);
    void rtbArticle_MouseUp(Qt::MouseButton button, int charIndex);
    void lvwSynonyms_ItemCheck(QTreeWidgetItem* row);
    void imgUseForAll_Click();
    void imgClearAll_Click();
    void chkCheckAll_Click();

    // The spin, and adding, editing and deleting a synonym: defined beside those features.
    void imgSpin_Click();
    void imgAddSyn_Click();
    void lvwSynonyms_EditClick(QTreeWidgetItem* row);
    void lvwSynonyms_DeleteClick(QTreeWidgetItem* row);
    // A mouse button released at `point` of the list's viewport: any button acts on an icon.
    void lvwSynonyms_MouseUp(const QPoint& point);

    // The change percentage in lblChange from `purple` occurrences; kept when there are no words.
    void showChangePercentage(qint64 purple);
    // Sets a row's tick from code: no ItemCheck runs.
    void setRowTicked(QTreeWidgetItem* row, bool ticked);

signals:
    // The main window's project commands.
    void newProjectRequested();
    void openProjectRequested();
    void saveProjectRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct RolloverButton {
        PictureButton* button;
        QString normal;
        QString rollover;
        bool restoreOnlyIfEnabled;
        bool lit = false;
    };

    void layOut();
    void connectEvents();
    void addRollover(PictureButton* button, const QString& name, bool restoreOnlyIfEnabled);
    void light(PictureButton* button);
    qint64 countPurpleWords();
    const RolloverButton& rolloverOf(const PictureButton* button) const;
    void setPreparedButtons(bool prepared);
    void selectOccurrence();
    QString occurrenceKey() const;
    void tickStoredOptions();
    bool anyTicked() const;
    void showWordDensity();
    qint32 storedEntries() const;

    QList<RolloverButton> m_rollovers;
    bool m_codeTicks = false; // rows ticked from code raise no ItemCheck
};

#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"
#include "spinner/ArticleFiles.h"
#include "spinner/SpunArticle.h"
#include "spinner/SpunArticleHandOver.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// What the spun-article window takes from the spinner when it opens.
struct SpunArticlesInput {
    QString article; // the spinner's article, plain text with CR LF line breaks
    ReplacementSnapshot store; // the replacement store, read once
    QString reserved; // `strReserved`
    SpinMode mode = SpinMode::SelectionsOnly; // `opAll`
    bool allWordsSpin = false; // `globalOption`
    qint32 possible = 1; // `Label1`
    qint32 aboveCap = 0; // `inumsyn1`
    qint32 toList = 0; // `Label2`
    ArticleFiles::Format format = ArticleFiles::Format::Text;
    QStringList titleVariants;
    // Selects a range (0-based start, length) in the spinner's editor.
    std::function<void(int start, int length)> selectInSpinner;
    // Where the Submit picture hands the chosen articles; null: it refuses to.
    SpunArticleReceiver* submitter = nullptr;
};

// The spun articles "Article1" .. "ArticleN": a click builds one into the preview, a tick
// writes its file and an untick deletes it, the check-all box ticks or unticks them all, and
// Save copies the ticked ones to a folder the user chooses. Closing deletes the files.
class frmSpinnedArticles final : public PopupDialog {
    Q_OBJECT

public:
    explicit frmSpinnedArticles(SpunArticlesInput input, QWidget* parent = nullptr);

    QTreeWidget* lvwTitle;
    QTreeWidget* lvwArticleList;
    QTextEdit* rtbArticle;
    QCheckBox* Check1;
    PictureButton* Image2;
    QProgressBar* pbCheckAll;
    QLabel* lblSelStatus;
    QLabel* lblSelArticles;
    PictureButton* imgSubmitArticles;
    PictureButton* imgSave;
    PictureButton* imgClose;

    // Builds the item's article into the preview; false when the store cannot be built from.
    bool GenerateArticle(QTreeWidgetItem* item);
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lvwArticleList_ItemCheck(QTreeWidgetItem* item);
    void Check1_Click(bool ticked);
    void selectPass();
    void deselectPass();
    void endPass();
    void SaveSelectedArticles();
    void imgSubmitArticles_Click();
    void setSaveEnabled(bool enabled);
    void followCheckAll();
    bool anyTicked() const;

    SpunArticlesInput m_input;
    std::unique_ptr<SpunArticleBuilder> m_builder;
    QString m_buildError;
    ArticleNumbering m_numbering;
    QString m_article; // the article last built into the preview
    bool m_passRunning = false;
    RolloverGroup m_rollovers;
};

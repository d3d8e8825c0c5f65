#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"
#include "store/Records.h"

namespace Dialogs {
class MultiLineTextBox;
} // namespace Dialogs
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;
namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// The article editor: the sixteen texts of an article on four pages. Done checks and stores
// the article (new when `articleId` is null, else that article) and makes it the submitter's
// current article; Cancel and close store nothing.
//
// Opening: construct it on the submitter window, set `blnShowAddForm`, `articleId`, the title
// picture (`Image5->setPicture`) and, to edit or offer, the boxes (`setArticle`), then `exec()`.
class AddEditArt final : public PopupDialog {
    Q_OBJECT

public:
    explicit AddEditArt(Dialogs::SubmitterDialogHost& submitter, QWidget* parent = nullptr);

    // True: the editor brings the Article body page forward when shown and when activated.
    bool blnShowAddForm = false;

    // The article Done rewrites; null: Done stores a new one. Fixed when the editor opens, since
    // the submitter's current article can change while it shows.
    Store::ArticleId articleId;

    // Writes the article's sixteen texts into the boxes.
    void setArticle(const Store::Article& article);

    PictureButton* Image5; // the title picture the opener loads
    QStackedWidget* SSTab1;
    PictureButton* imgGeneral;
    PictureButton* imgResources;
    PictureButton* imgBody;
    PictureButton* imgHTMLBody;
    QLineEdit* txtTitle;
    QLineEdit* txtSubTtl;
    QLineEdit* txtCategory;
    QLineEdit* txtFname;
    QLineEdit* txtLname;
    QLineEdit* txtEmail;
    QLineEdit* txtArtUrl;
    QLineEdit* txtArtEmail;
    Dialogs::MultiLineTextBox* txtBioInfo;
    Dialogs::MultiLineTextBox* txtResourceBox;
    Dialogs::MultiLineTextBox* txtResHtml;
    QLineEdit* txtKeyword;
    Dialogs::MultiLineTextBox* txtDesc;
    Dialogs::MultiLineTextBox* txtDescHtml;
    Dialogs::MultiLineTextBox* txtArtBody;
    Dialogs::MultiLineTextBox* txtArtBody2;
    QLabel* lblCount;
    QLabel* lblCountRes;
    QLabel* lblCountBody;
    PictureButton* imgDone;
    PictureButton* imgCancel;
    PictureButton* imgClose;

    void imgGeneral_Click();
    void imgResources_Click();
    void imgBody_Click();
    void imgHTMLBody_Click();
    void imgDone_Click();
    void imgCancel_Click();

    void reject() override; // the Escape key closes like Cancel

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Box {
        QWidget* widget;
        QString Store::Article::*field;
    };
    QWidget* addPage();
    QLineEdit* lineBox(
        QWidget* page, const char* name, const QString& label, int top, int maxLength, QString Store::Article::*field);
    Dialogs::MultiLineTextBox* multiLineBox(QWidget* page, const char* name, const QString& label, int top, int height,
        int maxLength, QString Store::Article::*field);
    void showTab(int page);
    void Form_Activate();
    void closeEditor(bool stored);

    Dialogs::SubmitterDialogHost& m_submitter;
    Dialogs::PopupButtons m_buttons;
    QList<Box> m_boxes; // in the order of the record's fields
    Store::Article m_record;
};

#pragma once

#include "store/Records.h"

#include <QString>

// What the article editor is opened with.
struct ArticleEditorRequest {
    QString heading; // the picture of its heading: "addarticle.bmp" or "editarticle.bmp"
    bool blnShowAddForm = false; // true: it opens on its Body tab
    bool fillAll = false; // true: its sixteen boxes take `article`'s texts
    // Its Article_Id is the article Done rewrites, null for a new one; with fillAll false only
    // strArtBody is used besides, and only when not empty.
    Store::Article article;
};

// What the account dialog is filled with before it shows.
struct AccountInfoRequest {
    QString txtAddress;
    QString txtCity;
    bool authorKnown = false; // an article is chosen: the three author boxes are filled
    QString txtEmail;
    QString txtFname;
    QString txtLname;
    QString txtPwd; // the account's own password
    bool txtPwdUnread = false; // the keyring could not give it
    QString txtState;
    QString txtUName;
    QString txtZip;
};

// The submitter's dialogs as its launchers open them. The submitter window runs each
// launcher's checks and messages itself; the dialogs are installed by the program (see
// frmSubmitter::setDialogs). Until a dialog is installed its launcher stops after its checks.
class SubmitterDialogs {
public:
    virtual ~SubmitterDialogs() = default;

    virtual void showArticleEditor(const ArticleEditorRequest& request) = 0; // `AddEditArt`, modal
    virtual void showDeleteConfirmation(const QString& title) = 0; // `delArticlePopup` for the article, modal
    virtual void showHistory() = 0; // `frmHistory`, modal
    virtual void showSearch() = 0; // `frmSearch`, modeless
    virtual void showSuggestDirectory() = 0; // `frmSuggestDir`, modal
    // `AccInfo`, modeless; the submitter and the main window are disabled before it shows.
    virtual void showAccountInfo(const AccountInfoRequest& request) = 0;
    virtual void showAutoSubmit() = 0; // `frmAutoSubmit`, modal
    virtual void showSchedule() = 0; // `frmSchedule`, modal
    // `EditDir`, modeless, filled from the directory's record; windows disabled first.
    virtual void showDirectoryEditor(const Store::DirectoryLogin& directory) = 0;
    // `EditDirPopup` with the picture file, modal; windows disabled first.
    virtual void showDirectoryPicture(const QString& picture) = 0;
    virtual void showLoginNotice() = 0; // `SubmitArticle`, modal; the submitter is disabled first
    virtual void updateDatabase() = 0; // the catalogue update of `imgUpdateDB`
    virtual void reportBrokenLink() = 0; // the broken-link report of `imgReportLink`
};

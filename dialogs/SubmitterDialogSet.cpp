/*
 * Implements the submitter's dialog launchers, each handing the submitter host to the dialog so it
 * can reach the submitter window. Most launchers build the dialog on the stack and run it modally
 * until it closes. Windows of other subsystems are not built here: auto-submit, the database
 * update, the broken-link report and the suggest page's address go through the Others callbacks
 * given at construction. History and search get the main window; the account and directory editors
 * get no owner.
 */
#include "dialogs/SubmitterDialogSet.h"

#include "dialogs/AccInfo.h"
#include "dialogs/AddEditArt.h"
#include "dialogs/EditDir.h"
#include "dialogs/SubmitArticle.h"
#include "dialogs/TextBox.h"
#include "dialogs/delArticlePopup.h"
#include "dialogs/frmHistory.h"
#include "dialogs/frmSchedule.h"
#include "dialogs/frmSearch.h"
#include "dialogs/frmSuggestDir.h"

namespace Dialogs {

SubmitterDialogSet::SubmitterDialogSet(SubmitterDialogHost& submitter, QWidget* mainWindow, Others others)
    : m_submitter(submitter)
    , m_mainWindow(mainWindow)
    , m_others(std::move(others))
{
}

void SubmitterDialogSet::showArticleEditor(const ArticleEditorRequest& request)
{
    AddEditArt editor(m_submitter);
    editor.blnShowAddForm = request.blnShowAddForm;
    editor.articleId = request.article.Article_Id;
    editor.Image5->setPicture(request.heading);
    // fillAll loads every field of the article. Otherwise only a non-empty body is copied into the
    // editor, and the other fields stay as the editor sets them up.
    if (request.fillAll)
        editor.setArticle(request.article);
    else if (!request.article.strArtBody.isEmpty())
        editor.txtArtBody->setText(request.article.strArtBody);
    editor.exec();
}

void SubmitterDialogSet::showDeleteConfirmation(const QString& title)
{
    delArticlePopup(m_submitter, title).exec();
}

void SubmitterDialogSet::showHistory()
{
    frmHistory(m_mainWindow).exec();
}

void SubmitterDialogSet::showSearch()
{
    frmSearch::ShowSearch(m_submitter, m_mainWindow);
}

void SubmitterDialogSet::showSuggestDirectory()
{
    // The page key is turned into an address by the caller's siteLink callback, so this set holds
    // no addresses of its own.
    frmSuggestDir(m_submitter, m_others.siteLink(QStringLiteral("suggestdirectory"))).exec();
}

// The launchers disable the main window before these two show, so they have no owner.
void SubmitterDialogSet::showAccountInfo(const AccountInfoRequest& request)
{
    AccInfo::open(m_submitter, nullptr,
        { request.txtAddress, request.txtCity, request.authorKnown, request.txtEmail, request.txtFname,
            request.txtLname, request.txtPwd, request.txtPwdUnread, request.txtState, request.txtUName,
            request.txtZip });
}

void SubmitterDialogSet::showDirectoryEditor(const Store::DirectoryLogin& directory)
{
    EditDir::openFor(m_submitter, nullptr, directory);
}

void SubmitterDialogSet::showDirectoryPicture(const QString& picture)
{
    EditDirPopup(m_submitter, picture).exec();
}

void SubmitterDialogSet::showLoginNotice()
{
    SubmitArticle(m_submitter).exec();
}

void SubmitterDialogSet::showSchedule()
{
    frmSchedule(m_submitter).exec();
}

void SubmitterDialogSet::showAutoSubmit()
{
    // Forwarded unchanged; these three calls only run the functions stored in m_others.
    m_others.autoSubmit();
}

void SubmitterDialogSet::updateDatabase()
{
    m_others.updateDatabase();
}

void SubmitterDialogSet::reportBrokenLink()
{
    m_others.reportBrokenLink();
}

} // namespace Dialogs

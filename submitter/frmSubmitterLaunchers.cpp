// The launchers of the submitter's dialogs: what each checks first and what it hands over.

#include "submitter/frmSubmitter.h"

#include "platform/BusyCursor.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "store/ConnectionCheck.h"
#include "store/RemoteWork.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/SubmitterDialogs.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>

// A dialog takes a moment to build and fill (the account dialog asks the keyring): the pointer
// says so until it shows.
void frmSubmitter::imgHistory_Click()
{
    BusyCursor::untilIdle();
    if (m_dialogs)
        m_dialogs->showHistory();
}

void frmSubmitter::imgSearch_Click()
{
    BusyCursor::untilIdle();
    if (m_dialogs)
        m_dialogs->showSearch();
}

void frmSubmitter::imgSuggest_Click()
{
    BusyCursor::untilIdle();
    // A suggestion goes to the maker's site: without one it would have nowhere to go.
    if (const QString unset = Settings::makerSiteUnset(); !unset.isEmpty()) {
        Messages::showOk(unset);
        return;
    }
    QString kind;
    if (!Store::GetConnectionType(kind)) {
        Messages::showOk(Store::notConnectedText());
        return;
    }
    if (m_dialogs)
        m_dialogs->showSuggestDirectory();
}

void frmSubmitter::imgAccInfo_Click()
{
    BusyCursor::untilIdle();
    atErrorBoundary(QStringLiteral("GetAccInfo"), [this] { objSubmitterAcc.GetAccInfo(false); });
    std::optional<Store::Article> article;
    atErrorBoundary(
        QStringLiteral("GetArticleDetails"), [this, &article] { article = objSubmitter.GetArticleDetails(Label1); });
    AccountInfoRequest request;
    request.txtAddress = objSubmitterAcc.strAddress;
    request.txtCity = objSubmitterAcc.strCity;
    request.authorKnown = chosenArticle().has_value();
    if (request.authorKnown && article) {
        request.txtEmail = article->strEmail;
        request.txtFname = article->strAuthorFname;
        request.txtLname = article->strAuthorLname;
    }
    // The account's own login: Done stores these boxes as the account's.
    request.txtPwd = objSubmitterAcc.strPwd;
    request.txtPwdUnread = objSubmitterAcc.blnPwdUnread;
    request.txtState = objSubmitterAcc.strState;
    request.txtUName = objSubmitterAcc.strUName;
    request.txtZip = objSubmitterAcc.strZip;
    if (!m_dialogs)
        return;
    disableWindows();
    m_dialogs->showAccountInfo(request);
}

void frmSubmitter::imgAutoSubmit_Click()
{
    if (Combo1->count() == 0) {
        Messages::showOk(QStringLiteral("Please add an article to submit."));
        return;
    }
    BusyCursor::untilIdle();
    if (m_dialogs)
        m_dialogs->showAutoSubmit();
}

void frmSubmitter::imgSchedule_Click()
{
    if (Combo1->count() == 0) {
        Messages::showOk(QStringLiteral("Please select an article to schedule."));
        return;
    }
    BusyCursor::untilIdle();
    // A failure while the window opens is told, not only logged.
    atErrorBoundary(QStringLiteral("imgSchedule_Click"), [this] {
        if (m_dialogs)
            m_dialogs->showSchedule();
    });
}

void frmSubmitter::imgUpdateDB_Click()
{
    if (m_dialogs)
        m_dialogs->updateDatabase();
}

void frmSubmitter::imgReportLink_Click()
{
    if (m_dialogs)
        m_dialogs->reportBrokenLink();
}

void frmSubmitter::EditSelectedDirectory()
{
    const int selected = m_rows.selectedCount();
    if (selected != 1) {
        if (!m_dialogs)
            return;
        disableWindows();
        m_dialogs->showDirectoryPicture(selected == 0 ? QStringLiteral("edit_directory_pop-up.bmp")
                                                      : QStringLiteral("edit_directory_1_pop-up.bmp"));
        return;
    }
    BusyCursor::untilIdle();
    makeCurrent(m_model->idAt(selectedRow()));
    lblDirId = SelDirId;
    // A directory gone meanwhile opens empty; Done stores for the row's id all the same.
    Store::DirectoryLogin directory;
    directory.intDirId = SelDirId;
    if (!atErrorBoundary(QStringLiteral("GetDirToEdit"),
            [&] { directory = objSubmitter.GetDirToEdit(SelDirId).value_or(directory); }))
        return;
    if (!m_dialogs)
        return;
    disableWindows();
    m_dialogs->showDirectoryEditor(directory);
}

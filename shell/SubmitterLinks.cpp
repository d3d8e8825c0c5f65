/*
 * Connects the submitter window to its dialogs and to the automatic submission, the catalogue
 * update and the broken-link report. Links is both the handle the main window keeps and the host
 * the dialog set calls back. Its constructor builds the dialog set with four callbacks and
 * registers it on the submitter, and its destructor takes it off again if the submitter still
 * exists. Host calls are forwarded through submitter(), which throws once the window is gone. Two
 * calls only set program-wide flags.
 */
#include "shell/SubmitterLinks.h"

#include "autofill/AutoSubmit.h"
#include "autofill/FillTargetAdapter.h"
#include "autofill/window/frmAutoSubmit.h"
#include "dialogs/SubmitterDialogHost.h"
#include "dialogs/SubmitterDialogSet.h"
#include "dialogs/frmReportMessage.h"
#include "dialogs/frmUpdateDB.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/WindowFocus.h"
#include "shell/SiteLinks.h"
#include "shell/frmMDIMain.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/frmSubmitter.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

// The submitter window as its dialogs use it; rows of the dialogs' view count from 1. The
// submitter may go before its links (its work window is deleted on its own), so it is held
// by a guard, never by a plain reference.
class Links final : public SubmitterLinks, public Dialogs::SubmitterDialogHost {
public:
    // Members start in declaration order, so m_main and m_submitter are set before the dialog set
    // that is handed this object; the callbacks capture this and run only later, on the user's
    // clicks.
    explicit Links(frmMDIMain& main)
        : m_main(main)
        , m_submitter(main.submitter)
        , m_dialogs(*this, &main,
              { [this] { autoSubmit(); },
                  [this] {
                      // The refresh after an update passes true, while the host's own
                      // refreshDirectoryList passes false.
                      frmUpdateDB::imgUpdateDB_Click(
                          m_submitter, &m_main, [this] { submitter().refreshDirectoryList(true); });
                  },
                  [this] {
                      // The selected count and the directory id are read from the submitter when
                      // the report link is clicked.
                      frmReportMessage::imgReportLink_Click(
                          m_submitter, &m_main, submitter().directoryList().selectedCount(), submitter().lblDirId);
                  },
                  [](const QString& pageKey) { return SiteLinks::BuildSiteLink(pageKey); } })
    {
        // The submitter keeps a pointer to m_dialogs, which this object owns; the destructor must
        // clear it, or the submitter would be left holding a dangling pointer.
        m_submitter->setDialogs(&m_dialogs);
    }
    ~Links() override
    {
        if (m_submitter)
            m_submitter->setDialogs(nullptr);
    }

    // SubmitterDialogHost
    QList<Store::ArticleItem> articles() const override { return submitter().articles(); }
    void selectArticle(Store::ArticleId article) override { submitter().selectArticle(article); }
    void FillArticleCombo() override { submitter().FillArticleCombo(); }
    void Combo1_Click() override { submitter().Combo1_Click(); }
    void imgDeleteArt_Click() override { submitter().imgDeleteArt_Click(); }
    // This and turnLoginNoticeOff write program-wide flags, not the submitter's state.
    void setDeleteConfirmed(bool confirmed) override { DeleteConfirmed = confirmed; }
    void turnLoginNoticeOff() override { LoginNoticeOff = true; }
    QList<Store::DirectoryId> directoryIds() const override { return submitter().directoryModel().ids(); }
    std::optional<Store::DirectoryListing> directory(Store::DirectoryId id) const override
    {
        return submitter().directoryModel().listing(id);
    }
    Store::DirectoryId currentDirectoryId() const override { return submitter().lblDirId; }
    void showLoginStored(Store::DirectoryId id) override { submitter().showLoginStored(id); }
    void selectDirectory(Store::DirectoryId id) override { submitter().selectDirectory(id); }
    void showDirectory(Store::DirectoryId id) override { submitter().highlightDirectory(id); }
    void refreshDirectoryList() override { submitter().refreshDirectoryList(false); }
    // Both windows are enabled again before focus is handed back by WindowFocus::giveBack.
    void enableWindows() override
    {
        submitter().setEnabled(true);
        m_main.setEnabled(true);
        WindowFocus::giveBack();
    }
    void restoreMainWindow() override
    {
        if (m_main.isMinimized())
            m_main.showNormal();
    }

private:
    void autoSubmit()
    {
        // The driver works the submitter through its own adapter, as Trevalle's runner does its
        // hidden window, and stops when the submitter goes.
        const QPointer<frmSubmitter> window = m_submitter;
        frmAutoSubmit dialog(
            submitter().Label1, [window](const QList<Store::IdName>& directories, const std::function<void()>& unload) {
                // With the window gone, the run returns no results and nothing is started.
                if (!window)
                    return QList<Autofill::AutoSubmitResult>();
                window->beginAutomaticRun(directories);
                // The guard ends the automatic run whether the submission returns or throws, and
                // checks again, since the window may be deleted during the run.
                const auto ended = qScopeGuard([window] {
                    if (window)
                        window->endAutomaticRun();
                });
                return Autofill::AutoSubmitToDirectories(
                    window->fillTarget(), directories, unload, Settings::waitMs(Settings::Key::BrowserWaitSeconds));
            });
        // The dialog is modal: autoSubmit returns only once it closes.
        dialog.exec();
    }

    frmSubmitter& submitter() const
    {
        // Every host call goes through here, so a call after the window has gone raises a Failure
        // instead of touching a deleted window.
        if (!m_submitter)
            throw Failure(QStringLiteral("The submitter window is closed."));
        return *m_submitter;
    }

    frmMDIMain& m_main;
    QPointer<frmSubmitter> m_submitter;
    Dialogs::SubmitterDialogSet m_dialogs;
};

} // namespace

std::unique_ptr<SubmitterLinks> SubmitterLinks::install(frmMDIMain& main)
{
    // The caller owns the result; destroying it unregisters the dialog set from the submitter.
    return std::make_unique<Links>(main);
}

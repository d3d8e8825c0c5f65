#include "shell/SubmitterLinks.h"

#include "autofill/AutoSubmit.h"
#include "autofill/FormFilling.h"
#include "autofill/window/frmAutoSubmit.h"
#include "dialogs/SubmitterDialogHost.h"
#include "dialogs/SubmitterDialogSet.h"
#include "dialogs/frmReportMessage.h"
#include "dialogs/frmUpdateDB.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"
#include "shell/SiteLinks.h"
#include "shell/frmMDIMain.h"
#include "submitter/frmSubmitter.h"

#include <QComboBox>

namespace {

// The submitter window as its dialogs and the automatic submission use it. Rows of the
// dialogs' view count from 1, the driver's from 0.
class Links final : public SubmitterLinks, public SubmitterDialogHost, public AutoSubmitWindow {
public:
    explicit Links(frmMDIMain& main)
        : m_main(main)
        , m_submitter(*main.submitter)
        , m_dialogs(*this, &main,
              { [this] { autoSubmit(); },
                  [this] {
                      frmUpdateDB::imgUpdateDB_Click(
                          &m_submitter, &m_main, [this] { m_submitter.refreshDirectoryList(true); });
                  },
                  [this] {
                      frmReportMessage::imgReportLink_Click(
                          &m_submitter, &m_main, m_submitter.directoryList().selectedCount(), m_submitter.lblDirId);
                  },
                  [](const QString& pageKey) { return SiteLinks::BuildSiteLink(pageKey); } })
    {
        m_submitter.setDialogs(&m_dialogs);
    }
    ~Links() override
    {
        if (m_main.submitter)
            m_main.submitter->setDialogs(nullptr);
    }

    // SubmitterDialogHost
    QStringList coll() const override { return m_submitter.coll; }
    QString selectedArticleTitle() const override { return m_submitter.Combo1->currentText(); }
    void setSelectedArticleTitle(const QString& title) override { m_submitter.Combo1->setEditText(title); }
    void FillArticleCombo() override { m_submitter.FillArticleCombo(); }
    void Combo1_Click() override { m_submitter.Combo1_Click(); }
    void imgDeleteArt_Click() override { m_submitter.imgDeleteArt_Click(); }
    void setDeleteConfirmed(bool confirmed) override { DeleteConfirmed = confirmed; }
    void turnLoginNoticeOff() override { LoginNoticeOff = true; }
    QStringList dircol() const override { return m_submitter.dircol; }
    int directoryCount() const override { return m_submitter.directoryList().count(); }
    QString directoryCell(int row, int column) const override
    {
        return m_submitter.directoryList().row(row - 1).columnText(column);
    }
    void setDirectoryIcon(int row, int column, const QString& icon, const QString& tag) override
    {
        m_submitter.directoryList().setReportIcon(row - 1, column, icon);
        m_submitter.directoryList().setTag(row - 1, column, tag);
    }
    bool isDirectorySelected(int row) const override { return m_submitter.directoryList().isSelected(row - 1); }
    void setDirectorySelected(int row, bool selected) override
    {
        m_submitter.directoryList().setSelected(row - 1, selected);
    }
    void showDirectory(int row) override { m_submitter.highlightRow(row - 1); }
    void refreshDirectoryList() override { m_submitter.refreshDirectoryList(false); }
    void enableWindows() override
    {
        m_submitter.setEnabled(true);
        m_main.setEnabled(true);
    }
    void restoreMainWindow() override
    {
        if (m_main.isMinimized())
            m_main.showNormal();
    }

    // AutoSubmitWindow
    int rowCount() const override { return m_submitter.directoryList().count(); }
    QString rowDirectoryName(int row) const override { return m_submitter.directoryList().row(row).columnText(2); }
    void setRowIcon(int row, const QString& icon) override { m_submitter.directoryList().setReportIcon(row, 12, icon); }
    void selectRow(int row) override { m_submitter.selectOnly(row); }
    void setAutomaticMode(bool on) override { m_submitter.boolAuto = on; }
    void ListView1_DblClick() override { m_submitter.ListView1_DblClick(); }
    bool fillingBusy() const override { return m_submitter.browser().Busy() || m_submitter.formFilling().isBusy(); }

private:
    void autoSubmit()
    {
        frmAutoSubmit dialog([this](const QStringList& names, const std::function<void()>& unload) {
            AutoSubmitToDirectories(*this, names, unload, Settings::waitMs(Settings::Key::BrowserWaitSeconds));
        });
        dialog.exec();
    }

    frmMDIMain& m_main;
    frmSubmitter& m_submitter;
    SubmitterDialogSet m_dialogs;
};

} // namespace

std::unique_ptr<SubmitterLinks> SubmitterLinks::install(frmMDIMain& main)
{
    return std::make_unique<Links>(main);
}

#include "dialogs/delArticlePopup.h"

#include "dialogs/SubmitterDialogHost.h"
#include "platform/Twips.h"

#include <QLabel>

delArticlePopup::delArticlePopup(Dialogs::SubmitterDialogHost& submitter, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6690), Twips::toPixels(2415));
    setTitleStrip(QStringLiteral("Delete Article"));
    Twips::place(new QLabel(QStringLiteral("Are you sure you want to delete this article?"), this), "lblQuestion", 900,
        900, 5400, 300);

    imgYes
        = m_buttons.add("imgYes", 2032, 1700, 720, 480, QStringLiteral("btn_yes.bmp"), QStringLiteral("btn_yes_r.bmp"));
    imgNo = m_buttons.add("imgNo", 3022, 1700, 720, 480, QStringLiteral("btn_no.bmp"), QStringLiteral("btn_no_r.bmp"));
    imgCross = m_buttons.add("imgCross", 6200, 80, 345, 375, QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    m_buttons.finish();
    m_buttons.onClick(imgYes, [this] { imgYes_Click(); });
    m_buttons.onClick(imgNo, [this] { imgNo_Click(); });
    m_buttons.onClick(imgCross, [this] { imgNo_Click(); });
}

void delArticlePopup::imgYes_Click()
{
    m_submitter.setDeleteConfirmed(true);
    // Whatever the delete handler meets, the pop-up closes and the flag does not stay set.
    Dialogs::reportedStep(
        QStringLiteral("delArticlePopup imgDeleteArt_Click"), [this] { m_submitter.imgDeleteArt_Click(); });
    m_submitter.setDeleteConfirmed(false);
    m_submitter.enableWindows();
    accept();
}

void delArticlePopup::imgNo_Click()
{
    m_submitter.setDeleteConfirmed(false);
    m_submitter.enableWindows();
    PopupDialog::reject();
}

void delArticlePopup::reject()
{
    imgNo_Click();
}

/*
 * Builds the delete confirmation for one article and drives the submitter's two-pass delete. Yes
 * sets the shared DeleteConfirmed flag, runs the delete handler again and clears the flag. No, the
 * close cross and Escape all go through imgNo_Click, which clears the flag. Every way out enables
 * the submitter and main windows before the pop-up closes.
 */
#include "dialogs/delArticlePopup.h"

#include "dialogs/SubmitterDialogHost.h"
#include "platform/Twips.h"

#include <QLabel>

delArticlePopup::delArticlePopup(Dialogs::SubmitterDialogHost& submitter, const QString& title, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6690), Twips::toPixels(2415));
    setTitleStrip(QStringLiteral("Delete Article"));
    // The question names the article, on two lines; a long title gives way to "…".
    lblQuestion = Twips::place(new QLabel(this), "lblQuestion", 900, 840, 5400, 600);
    lblQuestion->setTextFormat(Qt::PlainText);
    lblQuestion->setWordWrap(true);
    // The title is cut to one line of the label's width, so a long title cannot crowd out the
    // question. Plain text makes any markup in a title show as typed.
    lblQuestion->setText(QStringLiteral("Are you sure you want to delete the article \"%1\"?")
                             .arg(lblQuestion->fontMetrics().elidedText(title, Qt::ElideRight, lblQuestion->width())));

    imgYes
        = m_buttons.add("imgYes", 2032, 1700, 720, 480, QStringLiteral("btn_yes.bmp"), QStringLiteral("btn_yes_r.bmp"));
    imgNo = m_buttons.add("imgNo", 3022, 1700, 720, 480, QStringLiteral("btn_no.bmp"), QStringLiteral("btn_no_r.bmp"));
    imgCross = m_buttons.add("imgCross", 6200, 80, 345, 375, QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    imgYes->setAccessibleName(QStringLiteral("Yes"));
    imgNo->setAccessibleName(QStringLiteral("No"));
    imgCross->setAccessibleName(QStringLiteral("Close"));
    m_buttons.finish();
    m_buttons.onClick(imgYes, [this] { imgYes_Click(); });
    m_buttons.onClick(imgNo, [this] { imgNo_Click(); });
    // The cross answers No, so it also clears the flag and deletes nothing.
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
    // Calls the base reject directly, because the override below calls back into this method.
    PopupDialog::reject();
}

void delArticlePopup::reject()
{
    imgNo_Click();
}

/*
 * Builds the fixed-size login notice at twip positions and wires its OK and close buttons to the
 * submitter host. Both buttons enable the host's windows before the pop-up closes. Only OK, with
 * the box ticked, also turns the notice off. reject sends Escape down the close path, so the
 * windows are enabled on every way out.
 */
#include "dialogs/SubmitArticle.h"

#include "dialogs/SubmitterDialogHost.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLabel>

SubmitArticle::SubmitArticle(Dialogs::SubmitterDialogHost& submitter, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2985));
    setTitleStrip(QStringLiteral("Submit Article"));
    auto* text = Twips::place(
        new QLabel(QStringLiteral("In order to submit articles to this article directory, you must first "
                                  "create a username and password with the website"),
            this),
        "lblNotice", 900, 700, 5400, 900);
    text->setWordWrap(true);
    Check1 = Twips::place(new QCheckBox(this), "Check1", 1680, 1780, 255, 255);
    Check1->setAutoFillBackground(true);
    QPalette background = Check1->palette();
    background.setColor(QPalette::Window, QColor(249, 249, 249));
    Check1->setPalette(background);
    Twips::place(
        new QLabel(QStringLiteral("Do not show this message again."), this), "lblCheck", 1980, 1780, 4000, 255);

    imgOk = m_buttons.addOk(2977, 2400);
    imgClose = m_buttons.addClose(6200);
    m_buttons.finish();
    for (PictureButton* button : { imgOk, imgClose })
        button->setCursor(Qt::ArrowCursor); // unlike the other pop-ups' buttons
    m_buttons.onClick(imgOk, [this] { imgOk_Click(); });
    m_buttons.onClick(imgClose, [this] { imgClose_Click(); });
    setDefaultButton(imgOk);

    // Not centred: the pop-up is moved to a fixed spot, left 4800 and top 4500 twips.
    setCentred(false);
    move(Twips::toPixels(4800), Twips::toPixels(4500));
}

void SubmitArticle::imgOk_Click()
{
    // The box is read only here, so closing with the cross leaves the notice on even when it is
    // ticked.
    if (Check1->isChecked())
        m_submitter.turnLoginNoticeOff();
    m_submitter.enableWindows();
    accept();
}

void SubmitArticle::imgClose_Click()
{
    m_submitter.enableWindows();
    // Calls the base reject directly, because the override below calls imgClose_Click and calling
    // reject() here would loop.
    PopupDialog::reject();
}

void SubmitArticle::reject()
{
    imgClose_Click();
}

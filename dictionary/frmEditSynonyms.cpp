/*
 * Builds the popup for editing one synonym, with controls at fixed twip positions and rollover
 * pictures on its three buttons. On Update it passes the stored head, the disabled old text and
 * the new text to SynonymEdits::UpdateSynonym.
 */
#include "dictionary/frmEditSynonyms.h"

#include "dictionary/SynonymEdits.h"
#include "platform/ErrorBoundary.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QLabel>
#include <QLineEdit>

frmEditSynonyms::frmEditSynonyms(const QString& head, const QString& oldSynonym, QWidget* parent)
    : PopupDialog(parent)
    , m_head(head)
{
    // The size and every position below are in twips, converted to pixels. The label and box rows
    // share tops of 920 and 1410, so each label sits beside its box.
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2865));

    Twips::place(new QLabel(QStringLiteral("Old synonym/option:"), this), "lblOld", 300, 920, 2000, 240);
    Twips::place(new QLabel(QStringLiteral("New synonym/option:"), this), "lblNew", 300, 1410, 2000, 240);
    txtOldSynonym = Twips::place(new QLineEdit(oldSynonym, this), "txtOldSynonym", 2400, 920, 3770, 240);
    txtOldSynonym->setFrame(false);
    // Disabled so the old text stays exactly as the list showed it, since that text is what the
    // line's fields are matched against.
    txtOldSynonym->setEnabled(false);
    txtNewSynonym = Twips::place(new QLineEdit(this), "txtNewSynonym", 2400, 1410, 3770, 240);
    txtNewSynonym->setFrame(false);

    imgUpdate = Twips::place(new PictureButton(this), "imgUpdate", 2170, 2160, 1095, 480);
    imgCancel = Twips::place(new PictureButton(this), "imgCancel", 3395, 2160, 1110, 480);
    imgClose = Twips::place(new PictureButton(this), "imgClose", 6200, 80, 345, 375);
    m_rollovers.add(imgUpdate, QStringLiteral("btn_update.bmp"), QStringLiteral("btn_update_r.bmp"));
    m_rollovers.add(imgCancel, QStringLiteral("btn_cancel.bmp"), QStringLiteral("btn_cancel_r.bmp"));
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    // Runs after all three add calls, so it covers every button.
    m_rollovers.restoreAll();
    for (PictureButton* button : { imgUpdate, imgCancel, imgClose })
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    WindowBackground::dragging(this, m_rollovers);

    connect(imgUpdate, &PictureButton::clicked, this, &frmEditSynonyms::UpdateSynonym);
    // Cancel and the close picture both reject, so the caller cannot tell them apart by the
    // result.
    connect(imgCancel, &PictureButton::clicked, this, &QDialog::reject);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
}

void frmEditSynonyms::UpdateSynonym()
{
    // Only an empty text is refused. Text made of blanks passes on to the edit.
    if (txtNewSynonym->text().isEmpty()) {
        Messages::showOk(QStringLiteral("Please add new synonyms/option."));
        return;
    }
    // A file that cannot be read or written stays as it was: the failure is logged and shown,
    // and the window stays open with the new text, so the user can try again or cancel.
    if (atErrorBoundary(QStringLiteral("imgUpdate_Click"),
            [this] { SynonymEdits::UpdateSynonym(m_head, txtOldSynonym->text(), txtNewSynonym->text()); }))
        accept();
}

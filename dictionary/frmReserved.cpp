/*
 * Builds the reserved-keywords popup: a frameless box over a background picture, plus an OK
 * picture and a close picture with rollovers. The caller reads the text through reserved() once
 * exec returns.
 */
#include "dictionary/frmReserved.h"

#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QEvent>
#include <QLineEdit>

frmReserved::frmReserved(const QString& reserved, QWidget* parent)
    : PopupDialog(parent)
    , txtReserved(new QLineEdit(reserved, this))
    , imgOk(new PictureButton(this))
    , imgClose(new PictureButton(this))
{
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2865));
    WindowBackground::showPicture(this, QStringLiteral("reserved_background.bmp"), QColor(245, 246, 248));
    Twips::place(txtReserved, "txtReserved", 580, 1500, 5560, 240);
    txtReserved->setFrame(false);
    // Mouse tracking lets moves reach the filter without a held button. The filter on the box
    // keeps its tooltip equal to its current text.
    txtReserved->setMouseTracking(true);
    txtReserved->installEventFilter(this);
    Twips::place(imgOk, "imgOk", 2977, 2160, 720, 480);
    Twips::place(imgClose, "imgClose", 6190, 80, 345, 375);
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    m_rollovers.add(imgOk, QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    m_rollovers.restoreAll();
    for (PictureButton* button : { imgOk, imgClose })
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    WindowBackground::dragging(this, m_rollovers);
    connect(imgOk, &PictureButton::clicked, this, &QDialog::accept);
    // Return in the box accepts just as OK does.
    connect(txtReserved, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
}

// Reads the box directly, so it returns the edited text even after a reject. The caller must check
// the dialog's result to decide whether to use it.
QString frmReserved::reserved() const
{
    return txtReserved->text();
}

bool frmReserved::eventFilter(QObject* watched, QEvent* event)
{
    // A list longer than the box can be read in its tooltip.
    if (watched == txtReserved && event->type() == QEvent::MouseMove)
        txtReserved->setToolTip(txtReserved->text());
    // The event is always passed on, so the box still handles the move itself.
    return PopupDialog::eventFilter(watched, event);
}

/*
 * Shows the modal message asking the user to pick a directory before reporting a broken link.
 * `showFor` builds the popup on the stack, swaps in the shipped picture when the file loads,
 * disables the submitter and runs the popup with `exec`. OK enables only the submitter, while the
 * close cross also enables the main window.
 */
#include "dialogs/ReportLinkPopup.h"

#include "dialogs/RemoteProgress.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "platform/WindowFocus.h"

#include <QLabel>
#include <QPixmap>

ReportLinkPopup::ReportLinkPopup(QWidget* frmSubmitter, QWidget* frmMDIMain)
    : PopupDialog(nullptr)
    , m_submitter(frmSubmitter)
    , m_mainWindow(frmMDIMain)
{
    setObjectName(QStringLiteral("ReportLinkPopup"));
    setCentred(false);
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2400));
    picture = Twips::place(new QLabel(this), "picture", 0, 0, 6675, 2400);
    picture->setScaledContents(true);
    picture->setAlignment(Qt::AlignCenter);
    picture->setWordWrap(true);
    // Without the picture file the window draws its own face: the title strip and the message.
    const QString title = QStringLiteral("Report Broken Link");
    const QString message = QStringLiteral("Please select the directory you would like to report...");
    setTitleStrip(title);
    picture->setText(message);
    // The shipped picture replaces the text on the screen, not for a screen reader.
    setAccessibleName(title);
    setAccessibleDescription(message);
    picture->setAccessibleName(message);

    // The close cross sits in the title strip at 6200 twips; OK sits under the message.
    imgClose = Twips::place(new PictureButton(this), "imgClose", 6200, 80, 345, 375);
    imgOk = Twips::place(new PictureButton(this), "imgOk", 2977, 1680, 720, 480);
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    m_rollovers.add(imgOk, QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    imgClose->setAccessibleName(QStringLiteral("Close"));
    imgOk->setAccessibleName(QStringLiteral("OK"));
    m_rollovers.restoreAll();
    // Both buttons show the arrow cursor and are lit as the pointer moves over them.
    for (PictureButton* button : { imgClose, imgOk }) {
        button->setCursor(Qt::ArrowCursor);
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    }
    WindowBackground::dragging(this, m_rollovers);
    connect(imgOk, &PictureButton::clicked, this, [this] {
        Dialogs::enableWindows({ m_submitter });
        accept();
    });
    connect(imgClose, &PictureButton::clicked, this, [this] {
        Dialogs::enableWindows({ m_submitter, m_mainWindow });
        accept();
    });
}

void ReportLinkPopup::showFor(QWidget* frmSubmitter, QWidget* frmMDIMain)
{
    ReportLinkPopup popup(frmSubmitter, frmMDIMain);
    // A missing or unloadable file gives a null pixmap, and the drawn title strip and text stay as
    // the face.
    const QPixmap shipped(ProgramFolder::filePath(QStringLiteral("images/report_broken_link_popup.bmp")));
    if (!shipped.isNull())
        popup.picture->setPixmap(shipped);
    popup.move(Twips::toPixels(4800), Twips::toPixels(4500));
    // The submitter's focus is kept before the window is disabled, so that enabling the windows
    // can give the focus back.
    WindowFocus::keep(frmSubmitter);
    frmSubmitter->setEnabled(false);
    // Blocks until OK or close accepts; the popup is destroyed when `showFor` returns.
    popup.exec();
}

/*
 * Builds the Yes/No/Cancel box on MessageWindow's frame. Each button, and closing the window, goes
 * through answer, which stores a code in the shared static intResponse before unloading the box,
 * so the caller finds the choice once the modal showing ends.
 */
#include "shell/frmMsgYesNoCancel.h"

#include "platform/Messages.h"

frmMsgYesNoCancel::frmMsgYesNoCancel()
    : MessageWindow(QSize(6690, 2400), QRect(915, 795, 4860, 840), 6200)
{
    imgYes = addButton(QStringLiteral("imgYes"), QStringLiteral("Yes"), QRect(1665, 1800, 870, 480),
        QStringLiteral("btn_yes.bmp"), QStringLiteral("btn_yes_r.bmp"));
    imgNo = addButton(QStringLiteral("imgNo"), QStringLiteral("No"), QRect(2865, 1800, 720, 480),
        QStringLiteral("btn_no.bmp"), QStringLiteral("btn_no_r.bmp"));
    imgCancel = addButton(QStringLiteral("imgCancel"), QStringLiteral("Cancel"), QRect(3915, 1800, 1110, 480),
        QStringLiteral("btn_cancel.bmp"), QStringLiteral("btn_cancel_r.bmp"));
    connect(imgYes, &PictureButton::clicked, this, &frmMsgYesNoCancel::imgYes_Click);
    connect(imgNo, &PictureButton::clicked, this, &frmMsgYesNoCancel::imgNo_Click);
    connect(imgCancel, &PictureButton::clicked, this, &frmMsgYesNoCancel::imgCancel_Click);
}

void frmMsgYesNoCancel::imgYes_Click()
{
    answer(Messages::Yes);
}

void frmMsgYesNoCancel::imgNo_Click()
{
    answer(Messages::No);
}

void frmMsgYesNoCancel::imgCancel_Click()
{
    answer(Messages::Cancel);
}

void frmMsgYesNoCancel::imgClose_Click()
{
    // Closing is counted as Cancel, so a dismissed box never reads as Yes or No.
    answer(Messages::Cancel);
}

void frmMsgYesNoCancel::answer(qint16 response)
{
    // The response is stored before unload, so it is already in place when the box goes away.
    intResponse = response;
    unload();
}

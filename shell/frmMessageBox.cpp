/*
 * Builds the notice and question box on MessageWindow's frame and wires each picture button to a
 * handler that records the answer in the shared static blnResponse and then unloads the box.
 */
#include "shell/frmMessageBox.h"

frmMessageBox::frmMessageBox()
    : MessageWindow(QSize(5775, 1935), QRect(435, 720, 4890, 675), 5275)
{
    // OK sits between the places of Yes and No, so the caller shows either OK alone or the Yes and
    // No pair.
    imgYes = addButton(QStringLiteral("imgYes"), QStringLiteral("Yes"), QRect(2032, 1420, 870, 480),
        QStringLiteral("btn_yes.bmp"), QStringLiteral("btn_yes_r.bmp"));
    imgOk = addButton(QStringLiteral("imgOk"), QStringLiteral("OK"), QRect(2527, 1420, 720, 480),
        QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    imgNo = addButton(QStringLiteral("imgNo"), QStringLiteral("No"), QRect(3022, 1420, 720, 480),
        QStringLiteral("btn_no.bmp"), QStringLiteral("btn_no_r.bmp"));
    connect(imgYes, &PictureButton::clicked, this, &frmMessageBox::imgYes_Click);
    connect(imgOk, &PictureButton::clicked, this, &frmMessageBox::imgOk_Click);
    connect(imgNo, &PictureButton::clicked, this, &frmMessageBox::imgNo_Click);
}

void frmMessageBox::imgOk_Click()
{
    // blnResponse is left untouched, so it still holds the answer to an earlier question.
    unload();
}

void frmMessageBox::imgYes_Click()
{
    blnResponse = true;
    unload();
}

void frmMessageBox::imgNo_Click()
{
    blnResponse = false;
    unload();
}

void frmMessageBox::imgClose_Click()
{
    blnResponse = false;
    unload();
}

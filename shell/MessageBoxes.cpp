#include "shell/MessageBoxes.h"

#include "shell/frmMessageBox.h"
#include "shell/frmMsgYesNoCancel.h"

#include <QLabel>

void MessageBoxes::showOk(const QString& text)
{
    frmMessageBox box;
    box.lblMessage->setText(text);
    box.imgYes->hide();
    box.imgNo->hide();
    box.exec();
}

bool MessageBoxes::askYesNo(const QString& text)
{
    frmMessageBox box;
    box.lblMessage->setText(text);
    box.imgOk->hide();
    box.exec();
    return frmMessageBox::blnResponse;
}

int MessageBoxes::askYesNoCancel(const QString& text)
{
    frmMsgYesNoCancel box;
    box.lblMessage->setText(text);
    box.exec();
    return frmMsgYesNoCancel::intResponse;
}

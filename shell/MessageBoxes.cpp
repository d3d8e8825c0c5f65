#include "shell/MessageBoxes.h"

#include "shell/frmMessageBox.h"
#include "shell/frmMsgYesNoCancel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

// Shows the box, then gives the keyboard focus back to where it was, so that a keyboard user
// goes on from there and sees where they are.
void showModal(QDialog& box)
{
    const QPointer<QWidget> focused = QApplication::focusWidget();
    box.exec();
    if (focused && focused->isVisible()) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace

void MessageBoxes::showOk(const QString& text)
{
    frmMessageBox box;
    box.lblMessage->setText(text);
    box.imgYes->hide();
    box.imgNo->hide();
    showModal(box);
}

bool MessageBoxes::askYesNo(const QString& text)
{
    frmMessageBox box;
    box.lblMessage->setText(text);
    box.imgOk->hide();
    showModal(box);
    return frmMessageBox::blnResponse;
}

int MessageBoxes::askYesNoCancel(const QString& text)
{
    frmMsgYesNoCancel box;
    box.lblMessage->setText(text);
    showModal(box);
    return frmMsgYesNoCancel::intResponse;
}

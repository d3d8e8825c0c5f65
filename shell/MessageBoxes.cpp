#include "shell/MessageBoxes.h"

#include "shell/frmMessageBox.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMsgYesNoCancel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The "Please Wait..." box stays above every other window: while a box the user must answer
// shows, it is out of the way, and it comes back after.
class WaitBoxesAside final {
public:
    WaitBoxesAside()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmMsgWait*>(window) && window->isVisible()) {
                window->hide();
                m_hidden.append(window);
            }
        }
    }
    ~WaitBoxesAside()
    {
        for (const QPointer<QWidget>& window : m_hidden) {
            if (window)
                window->show();
        }
    }
    WaitBoxesAside(const WaitBoxesAside&) = delete;
    WaitBoxesAside& operator=(const WaitBoxesAside&) = delete;

private:
    QList<QPointer<QWidget>> m_hidden;
};

// Shows the box, then gives the keyboard focus back to where it was, so that a keyboard user
// goes on from there and sees where they are.
void showModal(QDialog& box)
{
    const QPointer<QWidget> focused = QApplication::focusWidget();
    {
        const WaitBoxesAside aside;
        box.exec();
    }
    if (focused && focused->isVisible()) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

// A notice answers with OK alone.
void showNotice(frmMessageBox& box)
{
    box.imgYes->hide();
    box.imgNo->hide();
    showModal(box);
}

} // namespace

void MessageBoxes::showOk(const QString& text)
{
    frmMessageBox box;
    box.lblMessage->setText(text);
    showNotice(box);
}

void MessageBoxes::showEntries(const QString& text)
{
    frmMessageBox box;
    box.setEntries(text);
    showNotice(box);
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

#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"

class QTreeWidget;

// Lists every recorded submission outcome, read once when the window is made: article,
// directory page, date and time, status.
//
// Opening: `frmHistory(mainWindow).exec()`.
class frmHistory final : public PopupDialog {
    Q_OBJECT

public:
    explicit frmHistory(QWidget* parent = nullptr);

    QTreeWidget* lvHistory;
    PictureButton* imgClose;

private:
    void Form_Load();

    Dialogs::PopupButtons m_buttons;
};

#pragma once

#include "shell/MessageWindow.h"

// The program's Yes/No/Cancel question box; the caller reads `intResponse` after the modal
// showing.
class frmMsgYesNoCancel final : public MessageWindow {
    Q_OBJECT

public:
    frmMsgYesNoCancel();

    // 0 Yes, 1 No, 2 Cancel or close. Kept for the program's life.
    static inline qint16 intResponse = 0;

    PictureButton* imgYes;
    PictureButton* imgNo;
    PictureButton* imgCancel;

    void imgYes_Click();
    void imgNo_Click();
    void imgCancel_Click();
    void imgClose_Click() override;

private:
    void answer(qint16 response);
};

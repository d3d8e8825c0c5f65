#pragma once

#include "shell/MessageWindow.h"

// The program's notice (OK) and Yes/No question box. The caller hides the buttons it does not
// want, shows the box modally and, for a question, reads `blnResponse` afterwards.
class frmMessageBox final : public MessageWindow {
    Q_OBJECT

public:
    frmMessageBox();

    // True for Yes, False for No or close; OK leaves it as it was. Kept for the program's life.
    static inline bool blnResponse = false;

    PictureButton* imgYes;
    PictureButton* imgOk;
    PictureButton* imgNo;

    void imgOk_Click();
    void imgYes_Click();
    void imgNo_Click();
    void imgClose_Click() override;
};

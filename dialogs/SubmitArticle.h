#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"

class QCheckBox;
namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// The login notice shown before a directory whose page has a login form: the user needs an
// account on that site first. OK (or Enter) with the box ticked turns the notice off until the
// program ends (`LoginNoticeOff`); the close cross never does.
//
// Opening: `SubmitArticle(submitter).exec()`, from the directory list's double click.
class SubmitArticle final : public PopupDialog {
    Q_OBJECT

public:
    explicit SubmitArticle(Dialogs::SubmitterDialogHost& submitter, QWidget* parent = nullptr);

    QCheckBox* Check1; // "Do not show this message again."
    PictureButton* imgOk;
    PictureButton* imgClose;

    void imgOk_Click();
    void imgClose_Click();

    void reject() override; // the Escape key closes like the cross

private:
    Dialogs::SubmitterDialogHost& m_submitter;
    Dialogs::PopupButtons m_buttons;
};

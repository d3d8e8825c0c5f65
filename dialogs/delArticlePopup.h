#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"

namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// Asks to confirm the deletion of the article chosen in the submitter's selector. Yes sets
// `DeleteConfirmed` and runs the submitter's delete handler again, which deletes; No and close
// clear the flag and delete nothing.
//
// Opening: the delete handler, while the flag is not set, constructs it and calls `exec()`.
class QLabel;

class delArticlePopup final : public PopupDialog {
    Q_OBJECT

public:
    // `title`: the article's, which the question names.
    delArticlePopup(Dialogs::SubmitterDialogHost& submitter, const QString& title, QWidget* parent = nullptr);

    QLabel* lblQuestion;

    PictureButton* imgYes;
    PictureButton* imgNo;
    PictureButton* imgCross;

    void imgYes_Click();
    void imgNo_Click();

    void reject() override; // the Escape key answers No

private:
    Dialogs::SubmitterDialogHost& m_submitter;
    Dialogs::PopupButtons m_buttons;
};

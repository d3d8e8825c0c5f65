#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"
#include "store/Ids.h"

#include <QPointer>

class QLineEdit;
namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// Finds directories in the submitter's list by the beginning of their name, in either case:
// each Search makes the next hit the only selected row and scrolls it into view. A key or
// click in the text box starts the search again from the first row; Enter picks the hit shown.
//
// Opening: `frmSearch::ShowSearch(submitter, mainWindow)`; modeless, the submitter window
// stays usable. While it is open a second call only brings it to the front.
class frmSearch final : public PopupDialog {
    Q_OBJECT

public:
    static frmSearch* ShowSearch(Dialogs::SubmitterDialogHost& submitter, QWidget* owner);

    QLineEdit* txtSearch;
    PictureButton* Image1; // Search
    PictureButton* Image2; // close

    void FindNextDirectory();
    void txtSearch_Enter();

    // The directory of the last hit; null = none yet. A hit is kept by its directory, so a
    // sort of the list meanwhile moves the hit, not what it names.
    Store::DirectoryId LastHit;
    qint16 HitCount = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSearch(Dialogs::SubmitterDialogHost& submitter, QWidget* owner);
    void Form_Load();
    void selectOnly(Store::DirectoryId hit); // null: none
    void restart();

    Dialogs::SubmitterDialogHost& m_submitter;
    Dialogs::PopupButtons m_buttons;
    static inline QPointer<frmSearch> s_open;
};

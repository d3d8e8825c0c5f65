#pragma once

#include "dialogs/SubmitterDialogHost.h"
#include "platform/PopupDialog.h"

#include <QPointer>

namespace Dialogs {

// A pop-up that Done only hides: the next opening takes the hidden one, which keeps what its
// opener does not fill; Cancel and close unload it, so the next opening starts afresh. While
// it shows, no other window of the program takes input, yet its opener goes on at once.
template <typename Dialog> class KeptPopup : public PopupDialog {
public:
    static Dialog* loaded() { return s_loaded; } // or null

    void imgCancel_Click()
    {
        m_submitter->enableWindows();
        if (s_loaded == this)
            s_loaded = nullptr;
        hide();
        deleteLater();
        m_submitter->restoreMainWindow();
    }
    void reject() override { imgCancel_Click(); } // the Escape key closes like Cancel

protected:
    KeptPopup(SubmitterDialogHost& submitter, QWidget* owner)
        : PopupDialog(owner)
        , m_submitter(&submitter)
    {
    }

    // The loaded dialog, made when there is none, working for the window that opens it now.
    static Dialog& load(SubmitterDialogHost& submitter, QWidget* owner)
    {
        if (!s_loaded)
            s_loaded = new Dialog(submitter, owner);
        s_loaded->m_submitter = &submitter;
        return *s_loaded;
    }
    void showKept()
    {
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    // The end of a Done that stored.
    void hideAfterDone()
    {
        m_submitter->enableWindows();
        hide();
        m_submitter->restoreMainWindow();
    }

    SubmitterDialogHost* m_submitter;

private:
    static inline QPointer<Dialog> s_loaded;
};

} // namespace Dialogs

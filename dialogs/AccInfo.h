#pragma once

#include "dialogs/KeptPopup.h"
#include "dialogs/PopupButtons.h"

class QCheckBox;
class QLineEdit;

// The account dialog: the account's own login and the postal address the form filling types
// into the directories' pages, and, ticked in this opening, the login made every directory's.
// Done stores and only hides the dialog, so the next opening keeps what it does not fill (the
// tick is cleared at each opening); Cancel and close store nothing and unload it.
//
// Opening: the submitter's account button reads what it shows and calls `AccInfo::open`; it
// returns at once, the dialog keeping the other windows from input while it shows.
class AccInfo final : public Dialogs::KeptPopup<AccInfo> {
    Q_OBJECT

public:
    // What the dialog shows when it opens.
    struct Filling {
        QString address;
        QString city;
        bool authorKnown = false; // an article is chosen: the three author boxes are filled
        QString email;
        QString firstName;
        QString lastName;
        QString password; // the account's, shown as password characters
        bool passwordUnread = false; // the keyring could not give it
        QString state;
        QString userName;
        QString zip;
    };
    // Loads the dialog (or takes the one a Done hid), fills it and shows it. A password the
    // keyring could not give is told to the user; Done then keeps the stored one.
    static AccInfo* open(Dialogs::SubmitterDialogHost& submitter, QWidget* owner, const Filling& filling);

    QLineEdit* txtUName;
    QLineEdit* txtPwd; // emptied, Done stores no password
    QLineEdit* txtFName;
    QLineEdit* txtLName;
    QLineEdit* txtEmail;
    QLineEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtState;
    QLineEdit* txtZip;
    QCheckBox* Check3;
    PictureButton* imgDone;
    PictureButton* imgCancel;
    PictureButton* imgClose;

    void imgDone_Click();

private:
    friend class Dialogs::KeptPopup<AccInfo>;
    AccInfo(Dialogs::SubmitterDialogHost& submitter, QWidget* owner);
    QLineEdit* box(const char* name, const QString& label, int top, bool editable = true);
    void fill(const Filling& filling);
    bool keepsUnreadPassword() const;
    // The tick asks for a user name and a password, and the user's word before they replace
    // every directory's login.
    bool confirmsLoginForAll() const;
    Dialogs::PopupButtons m_buttons;
    bool m_passwordUnread = false;
};

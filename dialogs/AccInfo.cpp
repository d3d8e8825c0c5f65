/*
 * Builds the account dialog's boxes on a fixed-size window, fills them from a Filling at every
 * opening, and on Done copies them into an account record and, when the box is ticked, into one
 * login for all directories. Both are saved in a single storing step. The unread-password flag
 * that fill keeps is what lets Done tell whether an empty password box must keep the stored
 * password. Cancel and close both go to imgCancel_Click.
 */
#include "dialogs/AccInfo.h"

#include "dialogs/PasswordBox.h"
#include "dialogs/SubmitterDialogHost.h"
#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/Passwords.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

AccInfo* AccInfo::open(Dialogs::SubmitterDialogHost& submitter, QWidget* owner, const Filling& filling)
{
    AccInfo& dialog = load(submitter, owner);
    // fill runs before showKept, so the window appears already holding this opening's values.
    dialog.fill(filling);
    dialog.showKept();
    // The notice comes only after the dialog is shown, and only when the keyring gave no password.
    if (filling.passwordUnread)
        Dialogs::tellUnreadPassword();
    return &dialog;
}

AccInfo::AccInfo(Dialogs::SubmitterDialogHost& submitter, QWidget* owner)
    : Dialogs::KeptPopup<AccInfo>(submitter, owner)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(8325), Twips::toPixels(5330));
    setTitleStrip(QStringLiteral("Edit Account Creation Info"));
    // Rows are 400 twips apart, from 700 down to 3900; the three author rows pass false, so those
    // boxes show text but cannot be edited.
    txtUName = box("txtUName", QStringLiteral("User Name:"), 700);
    txtPwd = box("txtPwd", QStringLiteral("Password:"), 1100);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtFName = box("txtFName", QStringLiteral("First Name:"), 1500, false);
    txtLName = box("txtLName", QStringLiteral("Last Name:"), 1900, false);
    txtEmail = box("txtEmail", QStringLiteral("Email:"), 2300, false);
    txtAddress = box("txtAddress", QStringLiteral("Address:"), 2700);
    txtCity = box("txtCity", QStringLiteral("City:"), 3100);
    txtState = box("txtState", QStringLiteral("State:"), 3500);
    txtZip = box("txtZip", QStringLiteral("Zip:"), 3900);
    // The box's text has a row of its own, the width of the window, above the buttons.
    Check3 = Twips::place(
        new QCheckBox(QStringLiteral("Set User Name and Password as default for all directories."), this), "Check3",
        300, 4350, 7725, 300);
    fitTextToWidth(Check3);

    imgDone = m_buttons.addDone(5800, 4750);
    imgCancel = m_buttons.addCancel(6900, 4750);
    imgClose = m_buttons.addClose(7880, QStringLiteral("Close"));
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgCancel, [this] { imgCancel_Click(); });
    // Close does exactly what Cancel does.
    m_buttons.onClick(imgClose, [this] { imgCancel_Click(); });

    Check3->setChecked(false);
}

QLineEdit* AccInfo::box(const char* name, const QString& label, int top, bool editable)
{
    // The label sits at left 300, 1800 wide, and its box at left 2200, 4000 wide, both 300 tall on
    // the same top; every box takes at most 250 characters.
    fitTextToWidth(Twips::place(new QLabel(label, this), 300, top, 1800, 300));
    auto* box = Twips::place(new QLineEdit(this), name, 2200, top, 4000, 300);
    box->setMaxLength(250);
    box->setEnabled(editable);
    return box;
}

void AccInfo::fill(const Filling& filling)
{
    txtAddress->setText(filling.address);
    txtCity->setText(filling.city);
    // Without a known author these three boxes are not written at all.
    if (filling.authorKnown) {
        txtEmail->setText(filling.email);
        txtFName->setText(filling.firstName);
        txtLName->setText(filling.lastName);
    }
    // The tick is this opening's alone: left from an earlier one it would replace every
    // directory's login with what the boxes hold now.
    Check3->setChecked(false);
    // The flag is kept so Done can tell a box left empty by an unreadable password from a box the
    // user typed into.
    m_passwordUnread = filling.passwordUnread;
    Dialogs::showStoredPassword(*txtPwd, filling.password, filling.passwordUnread);
    txtState->setText(filling.state);
    txtUName->setText(filling.userName);
    txtZip->setText(filling.zip);
}

bool AccInfo::keepsUnreadPassword() const
{
    // Keyring failed and box still empty: true, and Done marks the password as unread. The user
    // typed a password: false, and that password is stored.
    return m_passwordUnread && txtPwd->text().isEmpty();
}

bool AccInfo::confirmsLoginForAll() const
{
    if (txtUName->text().isEmpty() || txtPwd->text().isEmpty()) {
        Messages::showOk(QStringLiteral("Enter the user name and the password to use for all directories, or clear "
                                        "the tick."));
        return false;
    }
    // The longer of the two decides; with a limit of 20, a 5-character name and a 25-character
    // password are refused.
    if (std::max(txtUName->text().size(), txtPwd->text().size()) > Class1::loginForAllLength) {
        Messages::showOk(
            QStringLiteral("A login for all directories holds at most %1 characters in its user name and %1 in "
                           "its password.")
                .arg(Class1::loginForAllLength));
        return false;
    }
    qint64 directories = 0;
    // If the count cannot be read, the step reports it and the tick is refused without asking.
    if (!Dialogs::reportedStep(
            QStringLiteral("AccInfo directoryCount"), [&directories] { directories = Store::directoryCount(); }))
        return false;
    return Messages::askYesNo(
        QStringLiteral("This replaces the login of %1. Go on?")
            .arg(directories == 1 ? QStringLiteral("1 directory") : QStringLiteral("%1 directories").arg(directories)));
}

void AccInfo::imgDone_Click()
{
    // A refused or declined tick stores nothing and leaves the dialog open as typed.
    if (Check3->isChecked() && !confirmsLoginForAll())
        return;
    Class2 account;
    account.bitHasAcc = true;
    account.strAddress = txtAddress->text();
    account.strCity = txtCity->text();
    account.strEmail = txtEmail->text();
    account.strFName = txtFName->text();
    account.strLName = txtLName->text();
    account.strPwd = txtPwd->text();
    account.blnPwdUnread = keepsUnreadPassword();
    account.strState = txtState->text();
    account.strUName = txtUName->text();
    account.strZip = txtZip->text();
    // The account belongs to the directory the submitter has current at Done, not at opening.
    account.intDirId = m_submitter->currentDirectoryId();
    Store::DirectoryLogin allDirectories;
    allDirectories.strUName = txtUName->text();
    allDirectories.strPwd = txtPwd->text();
    // The login for all carries the same name, password and unread flag as the account.
    allDirectories.blnPwdUnread = keepsUnreadPassword();
    // The account and the login of all directories are stored together or not at all; a store
    // that fails keeps the dialog open with what was typed.
    const bool stored
        = Dialogs::storingStep(QStringLiteral("The account"), QStringLiteral("AccInfo Save_AccInfo"), [&] {
              Store::LoginSave save;
              account.Save_AccInfo(account);
              if (Check3->isChecked())
                  Class1().Edit_UpwdAll(allDirectories);
              // commit is reached only after both saves return; if either throws, it is skipped.
              save.commit();
          });
    if (!stored)
        return;
    // This runs only after a successful store.
    if (Check3->isChecked()) {
        // Every directory with a login form now has this login.
        for (const Store::DirectoryId id : m_submitter->directoryIds()) {
            const std::optional<Store::DirectoryListing> directory = m_submitter->directory(id);
            // A listing that is missing, or whose login value is unset, counts as having no login
            // form and is skipped.
            if (directory && directory->login.value_or(false))
                m_submitter->showLoginStored(id);
        }
    }
    // The dialog is hidden rather than unloaded.
    hideAfterDone();
}

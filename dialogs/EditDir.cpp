/*
 * Builds and runs the directory editor and its picture message. `openFor` takes the kept editor
 * from `KeptPopup::load`, shows it application-modal, fills it from the directory record and then
 * warns about an unreadable password. The constructor lays every control out in twips and wires
 * the picture buttons through `PopupButtons`. `imgDone_Click` copies the editable fields into a
 * fresh `DirectoryLogin` for the remembered `m_dirId`, stores it inside `storingStep`, refreshes
 * the submitter's list and hides the editor, returning early when the store reports failure.
 * `EditDirPopup` is a fixed picture whose OK and close both reject, which enables the submitter's
 * windows.
 */
#include "dialogs/EditDir.h"

#include "dialogs/PasswordBox.h"
#include "dialogs/SubmitterDialogHost.h"
#include "platform/FittedText.h"
#include "platform/Twips.h"
#include "store/Class1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Places a label at left 240 twips and its line edit at 1710 twips on the same top. The label text
// is shrunk to its 1400-twip width, and only the edit gets an object name.
QLineEdit* box(QWidget* window, const char* name, const QString& label, int top, int width)
{
    fitTextToWidth(Twips::place(new QLabel(label, window), 240, top, 1400, 330));
    return Twips::place(new QLineEdit(window), name, 1710, top, width, 330);
}

// A disabled check box with its own near-white filled background shows a catalogue flag the user
// cannot change. It sits at 1725 twips, beside the labels' column.
QCheckBox* flag(QWidget* window, const char* name, const QString& caption, int top)
{
    auto* check = Twips::place(new QCheckBox(caption, window), name, 1725, top, 3000, 255);
    check->setEnabled(false);
    check->setAutoFillBackground(true);
    QPalette background = check->palette();
    background.setColor(QPalette::Window, QColor(250, 250, 250));
    check->setPalette(background);
    return check;
}

} // namespace

void EditDir::openFor(Dialogs::SubmitterDialogHost& submitter, QWidget* owner, const Store::DirectoryLogin& directory)
{
    // `load` reuses an editor hidden by an earlier Done, so `fill` must follow to overwrite every
    // field the record carries.
    EditDir& editor = load(submitter, owner);
    editor.showKept();
    editor.txtUNotes->setFocus();
    editor.fill(directory);
    // Told after the editor is shown and filled, so the box is already marked when the message
    // appears.
    if (directory.blnPwdUnread)
        Dialogs::tellUnreadPassword();
}

EditDir::EditDir(Dialogs::SubmitterDialogHost& submitter, QWidget* owner)
    : Dialogs::KeptPopup<EditDir>(submitter, owner)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(8310), Twips::toPixels(5280));
    setTitleStrip(QStringLiteral("Edit Directory info"));
    txtTitle = box(this, "txtTitle", QStringLiteral("Directory Title:"), 1000, 5535);
    // Shown only: Done never reads the title back.
    txtTitle->setEnabled(false);
    txtUNotes = box(this, "txtUNotes", QStringLiteral("User Notes:"), 1430, 5535);
    txtUNotes->setMaxLength(500);
    // Beside the two flags, on two lines: one would need a smaller font.
    auto* details = Twips::place(new QLabel(QStringLiteral("Directory Details:"), this), 240, 1905, 1400, 555);
    details->setWordWrap(true);
    details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitWrappedText(details);
    Check1 = flag(this, "Check1", QStringLiteral("Has Login Form"), 1905);
    Check2 = flag(this, "Check2", QStringLiteral("Accepts HTML"), 2205);
    Twips::place(new QLabel(QStringLiteral("Login info to be used (if applies):"), this), 240, 2800, 4000, 300);
    txtUName = box(this, "txtUName", QStringLiteral("User Name:"), 3245, 2980);
    txtUName->setMaxLength(100);
    txtPwd = box(this, "txtPwd", QStringLiteral("Password:"), 3635, 2980);
    txtPwd->setMaxLength(100);
    txtPwd->setEchoMode(QLineEdit::Password);
    setTabOrder(txtTitle, txtUNotes);
    setTabOrder(txtUNotes, txtUName);
    setTabOrder(txtUName, txtPwd);

    imgDone = m_buttons.addDone(3030, 4620);
    imgCancel = m_buttons.addCancel(4170, 4620);
    imgClose = m_buttons.addClose(7855);
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgCancel, [this] { imgCancel_Click(); });
    // Close does what Cancel does: the editor is unloaded, and the next opening builds it afresh.
    m_buttons.onClick(imgClose, [this] { imgCancel_Click(); });

    setCentred(false);
    // Not centred: the editor opens at a fixed position of 3600, 2490 twips.
    move(Twips::toPixels(3600), Twips::toPixels(2490));
}

void EditDir::fill(const Store::DirectoryLogin& directory)
{
    // Remembered for Done, which stores for the id of whichever record last filled the editor.
    m_dirId = directory.intDirId;
    txtTitle->setText(directory.strArtDir);
    m_passwordUnread = directory.blnPwdUnread;
    Dialogs::showStoredPassword(*txtPwd, directory.strPwd, directory.blnPwdUnread);
    txtUName->setText(directory.strUName);
    txtUNotes->setText(directory.strUserNotes);
    Check1->setChecked(directory.bitLogin);
    Check2->setChecked(directory.bitHtml);
}

void EditDir::imgDone_Click()
{
    Store::DirectoryLogin record;
    record.intDirId = m_dirId;
    record.strUserNotes = txtUNotes->text();
    record.strUName = txtUName->text();
    record.strPwd = txtPwd->text();
    // Unread stays set only while the box was unreadable and is still empty. For example, unread
    // and empty gives true, but unread with "abc" typed gives false and stores "abc".
    record.blnPwdUnread = m_passwordUnread && record.strPwd.isEmpty(); // kept as stored
    // A store that fails keeps the editor open with what was typed.
    if (!Dialogs::storingStep(QStringLiteral("The directory's login and notes"), QStringLiteral("EditDir Edit_DirInfo"),
            [&] { Class1().Edit_DirInfo(record); }))
        return;
    // Reached only after the store step succeeded. A failed refresh is reported, but the editor
    // still hides.
    Dialogs::reportedStep(
        QStringLiteral("EditDir refreshDirectoryList"), [this] { m_submitter->refreshDirectoryList(); });
    hideAfterDone();
}

EditDirPopup::EditDirPopup(Dialogs::SubmitterDialogHost& submitter, const QString& picture, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2400));
    Picture = Twips::place(new PictureButton(this), "Picture", 0, 0, 6675, 2400);
    Picture->setAttribute(Qt::WA_TransparentForMouseEvents); // the face drags like a background
    Picture->setPicture(picture);
    imgOk = m_buttons.addOk(2977, 1800);
    imgClose = m_buttons.addClose(6190);
    m_buttons.finish();
    // OK and close both reject, which enables the submitter's windows before the dialog closes.
    m_buttons.onClick(imgOk, [this] { reject(); });
    m_buttons.onClick(imgClose, [this] { reject(); });
}

void EditDirPopup::reject()
{
    // The windows are enabled before the base reject closes the dialog. Escape also reaches this
    // override.
    m_submitter.enableWindows();
    PopupDialog::reject();
}

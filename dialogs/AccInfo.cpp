#include "dialogs/AccInfo.h"

#include "dialogs/SubmitterWindow.h"
#include "platform/FittedText.h"
#include "platform/Twips.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/SubmissionWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

AccInfo* AccInfo::open(SubmitterWindow& submitter, QWidget* owner)
{
    return open(submitter, owner, readFilling(submitter));
}

AccInfo* AccInfo::open(SubmitterWindow& submitter, QWidget* owner, const Filling& filling)
{
    AccInfo& dialog = load(submitter, owner);
    dialog.fill(filling);
    dialog.showKept();
    return &dialog;
}

AccInfo::AccInfo(SubmitterWindow& submitter, QWidget* owner)
    : KeptPopup(submitter, owner)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(8325), Twips::toPixels(4830));
    setTitleStrip(QStringLiteral("Edit Account Creation Info"));
    txtUName = box("txtUName", tr("User Name:"), 700);
    txtPwd = box("txtPwd", tr("Password:"), 1100);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtFName = box("txtFName", tr("First Name:"), 1500, false);
    txtLName = box("txtLName", tr("Last Name:"), 1900, false);
    txtEmail = box("txtEmail", tr("Email:"), 2300, false);
    txtAddress = box("txtAddress", tr("Address:"), 2700);
    txtCity = box("txtCity", tr("City:"), 3100);
    txtState = box("txtState", tr("State:"), 3500);
    txtZip = box("txtZip", tr("Zip:"), 3900);
    Check3 = Twips::place(new QCheckBox(tr("Set User Name and Password as default for all directories."), this),
        "Check3", 300, 4350, 5400, 300);
    fitTextToWidth(Check3);

    imgDone = m_buttons.addDone(5800, 4250);
    imgCancel = m_buttons.addCancel(6900, 4250);
    imgClose = m_buttons.addClose(7880, tr("Close"));
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgCancel, [this] { imgCancel_Click(); });
    m_buttons.onClick(imgClose, [this] { imgCancel_Click(); });

    Check3->setChecked(false);
}

QLineEdit* AccInfo::box(const char* name, const QString& label, int top, bool editable)
{
    fitTextToWidth(Twips::place(new QLabel(label, this), 300, top, 1800, 300));
    auto* box = Twips::place(new QLineEdit(this), name, 2200, top, 4000, 300);
    box->setMaxLength(250);
    box->setEnabled(editable);
    return box;
}

AccInfo::Filling AccInfo::readFilling(const SubmitterWindow& submitter)
{
    Class2 account;
    Class1 current;
    reportedStep(QStringLiteral("AccInfo GetAccInfo"), [&] { account.GetAccInfo(false); });
    reportedStep(QStringLiteral("AccInfo GetArticleDetails"), [&] { current.GetArticleDetails(false); });
    reportedStep(QStringLiteral("AccInfo GetDirToEdit"), [&] { current.GetDirToEdit(); });
    return { account.strAddress, account.strCity, !submitter.selectedArticleTitle().isEmpty(), current.strEmail,
        current.strAuthorFname, current.strAuthorLname, current.strPwd, account.strState, current.strUName,
        account.strZip };
}

void AccInfo::fill(const Filling& filling)
{
    txtAddress->setText(filling.address);
    txtCity->setText(filling.city);
    if (filling.authorKnown) {
        txtEmail->setText(filling.email);
        txtFName->setText(filling.firstName);
        txtLName->setText(filling.lastName);
    }
    m_storedPassword = filling.storedPassword;
    txtPwd->clear();
    txtPwd->setPlaceholderText(m_storedPassword.isEmpty() ? QString() : tr("(stored; empty keeps it)"));
    txtState->setText(filling.state);
    txtUName->setText(filling.userName);
    txtZip->setText(filling.zip);
}

QString AccInfo::password() const
{
    return txtPwd->text().isEmpty() ? m_storedPassword : txtPwd->text();
}

void AccInfo::imgDone_Click()
{
    Class2 account;
    account.bitHasAcc = true;
    account.strAddress = txtAddress->text();
    account.strCity = txtCity->text();
    account.strEmail = txtEmail->text();
    account.strFName = txtFName->text();
    account.strLName = txtLName->text();
    account.strPwd = password();
    account.strState = txtState->text();
    account.strUName = txtUName->text();
    account.strZip = txtZip->text();
    account.intDirId = submissionWindow().currentDirectoryId().toLongLong();
    // A store that fails keeps the dialog open with what was typed.
    if (!reportedStep(QStringLiteral("AccInfo Save_AccInfo"), [&] { account.Save_AccInfo(account); }))
        return;

    if (Check3->isChecked()) {
        Class1 allDirectories;
        allDirectories.strUName = txtUName->text();
        allDirectories.strPwd = password();
        if (!reportedStep(QStringLiteral("AccInfo Edit_UpwdAll"), [&] { allDirectories.Edit_UpwdAll(allDirectories); }))
            return;
        for (int row = 1; row <= m_submitter->directoryCount(); ++row) {
            if (m_submitter->directoryCell(row, 9) == QLatin1String("Yes"))
                m_submitter->setDirectoryIcon(
                    row, 10, QStringLiteral("HasPassword"), QStringLiteral("Login Info Added"));
        }
    }
    hideAfterDone();
}

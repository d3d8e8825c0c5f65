#include "dialogs/frmReportMessage.h"

#include "dialogs/ReportLinkPopup.h"
#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/PlainText.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WindowFocus.h"
#include "store/Class1.h"
#include "store/RemoteWork.h"
#include "store/Shared.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace {

QString notReported()
{
    return QStringLiteral("The broken link was not reported: ");
}

} // namespace

frmReportMessage::frmReportMessage(QWidget* frmSubmitter, QWidget* frmMDIMain)
    : Dialogs::RemoteDialog("frmReportMessage", QStringLiteral("Report Broken Link"), frmSubmitter, frmMDIMain)
{
    Twips::place(new QLabel(QStringLiteral("Report Broken link..."), this), 285, 840, 4000, 300);
    // The panel and the Done button below it make room for the whole result line, which
    // would otherwise show only the top of its first line.
    Picture1 = panel("Picture1", QRect(285, 1235, 4605, 2535));
    Label1 = heading(Picture1, "Label1", QStringLiteral("Connecting to Server"), QPoint(1080, 240));
    ProgressBar1 = bar(Picture1, "ProgressBar1", QRect(1080, 480, 3015, 230));
    Label3 = statusLabel(Picture1, "Label3", QStringLiteral("Connecting"), QRect(1080, 720, 3015, 255));
    Label2 = heading(Picture1, "Label2", QStringLiteral("Sending Report"), QPoint(1080, 1080));
    ProgressBar2 = bar(Picture1, "ProgressBar2", QRect(1080, 1320, 3015, 225));
    Label4 = Twips::place(new QLabel(QStringLiteral("Sending"), Picture1), "Label4", 3360, 1560, 735, 255);
    lblMsg = Twips::place(new QLabel(Picture1), "lblMsg", 0, 1920, 4605, 615); // as wide as the panel
    lblMsg->setTextFormat(Qt::PlainText); // it names the reported address
    lblMsg->setWordWrap(true);
    // It says only that the report went out: green, not the red of a failure.
    QPalette message = lblMsg->palette();
    message.setColor(QPalette::WindowText, QColor(0, 110, 0));
    lblMsg->setPalette(message);

    imgClose = button("imgClose", QRect(4680, 80, 345, 375), QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    imgDone = button(
        "imgDone", QRect(2077, 3800, 1020, 480), QStringLiteral("btn_done.bmp"), QStringLiteral("btn_done_r.bmp"));
    finishButtons();
}

void frmReportMessage::closeByButton()
{
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    Dialogs::RemoteDialog::closeByButton();
}

void frmReportMessage::imgReportLink_Click(
    QWidget* frmSubmitter, QWidget* frmMDIMain, int selectedRows, Store::DirectoryId dirId)
{
    const Store::RemoteRun run;
    if (!run.started())
        return;
    // Without a catalogue the list is empty and nothing can be reported: that is the cause to
    // tell, before asking for a directory.
    if (const QString unset = Settings::catalogueUnset(); !unset.isEmpty()) {
        Messages::showOk(unset);
        return;
    }
    // Nothing is sent without a current directory, which a click on one row makes.
    if (selectedRows != 1 || dirId.isNull()) {
        ReportLinkPopup::showFor(frmSubmitter, frmMDIMain);
        return;
    }

    WindowFocus::keep(frmSubmitter);
    frmSubmitter->setEnabled(false);
    auto* dialog = new frmReportMessage(frmSubmitter, frmMDIMain);
    // The run's own cancel request, which Done and the close cross set.
    Dialogs::RemoteProgress progress(dialog, { frmSubmitter });
    dialog->show();
    dialog->Label3->setText(QStringLiteral("Connecting"));
    dialog->Label4->setText(QStringLiteral("Sending"));

    const auto connecting = [dialog](int percent, const QString& step) {
        dialog->ProgressBar1->setValue(percent);
        dialog->Label3->setText(step);
    };
    const std::unique_ptr<Db::Session> remote = progress.connect(connecting, notReported());
    if (!remote)
        return;
    dialog->ProgressBar1->setValue(100);
    QString link;
    const auto lookUp = [&link, dirId] {
        link = Store::objShared().GetDirURL(dirId).strDirURL;
        return true;
    };
    if (!progress.remoteWork(lookUp, notReported()))
        return;
    if (link.isEmpty()) {
        progress.abandon(notReported() + QStringLiteral("the directory has no address."));
        return;
    }
    dialog->Label3->setText(QStringLiteral("Connected"));

    const auto send = [&remote, &link] {
        Class1().ReportLink(*remote, link);
        return true;
    };
    if (!progress.pass() || !progress.remoteWork(send, notReported()))
        return;
    if (!progress.dialogOpen())
        return;
    dialog->ProgressBar2->setValue(100);
    dialog->Label4->setText(QStringLiteral("Sent"));
    // The address itself, so the user sees which directory went out.
    dialog->lblMsg->setText(
        QStringLiteral("%1 has been successfully reported as broken link. Please check again in 48 hours "
                       "(click the Update Database button).")
            .arg(QFontMetrics(dialog->lblMsg->font()).elidedText(link, Qt::ElideMiddle, dialog->lblMsg->width() - 8)));
    dialog->lblMsg->setToolTip(plainToolTip(link));
    fitWrappedText(dialog->lblMsg);
}

#include "dialogs/frmUpdateDB.h"

#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/RemoteWork.h"
#include "store/Shared.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>

frmUpdateDB::frmUpdateDB(QWidget* frmSubmitter, QWidget* frmMDIMain)
    : RemoteDialog("frmUpdateDB", QStringLiteral("Update Directory"), frmSubmitter, frmMDIMain)
{
    Picture2 = panel("Picture2", QRect(300, 1230, 4600, 2185));
    Label1 = heading(Picture2, "Label1", tr("Connecting to Server"), QPoint(1080, 120));
    ProgressBar1 = bar(Picture2, "ProgressBar1", QRect(1080, 360, 3015, 225));
    Label3 = Twips::place(new QLabel(tr("Connecting"), Picture2), "Label3", 3120, 600, 975, 255);
    fitTextToWidth(Label3);
    Label2 = heading(Picture2, "Label2", tr("Downloading"), QPoint(1080, 720));
    ProgressBar2 = bar(Picture2, "ProgressBar2", QRect(1080, 960, 3015, 225));
    Label4 = Twips::place(new QLabel(QStringLiteral("0%"), Picture2), "Label4", 3600, 1200, 735, 255);
    Label5 = heading(Picture2, "Label5", tr("Saving Data"), QPoint(1080, 1320));
    ProgressBar3 = bar(Picture2, "ProgressBar3", QRect(1080, 1560, 3015, 225));
    Label6 = Twips::place(
        new QLabel(tr("Saving...This may take some time, please wait."), Picture2), "Label6", 1080, 1800, 3015, 255);
    fitTextToWidth(Label6);

    imgDone = button(
        "imgDone", QRect(1476, 3600, 1020, 480), QStringLiteral("btn_done.bmp"), QStringLiteral("btn_done_r.bmp"));
    imgCancel = button("imgCancel", QRect(2588, 3600, 1110, 480), QStringLiteral("btn_cancel.bmp"),
        QStringLiteral("btn_cancel_r.bmp"));
    imgClose = button("imgClose", QRect(4680, 80, 345, 375), QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    finishButtons();
}

void frmUpdateDB::imgUpdateDB_Click(QWidget* frmSubmitter, QWidget* frmMDIMain, const std::function<void()>& refillList)
{
    const Store::RemoteRun run;
    if (!run.started())
        return;
    if (!Store::probeMakerSite()) {
        Messages::showOk(Store::notConnectedText());
        return;
    }
    Store::objShared().blnStopDB = false;

    auto* dialog = new frmUpdateDB(frmSubmitter, frmMDIMain);
    dialog->imgDone->setEnabled(false);
    frmSubmitter->setEnabled(false);
    frmMDIMain->setEnabled(false);
    dialog->setEnabled(true); // owned by the main window, yet its buttons work
    dialog->show();
    dialog->Label3->setText(tr("Connecting"));
    dialog->Label4->setText(QStringLiteral("0%"));
    dialog->Label6->setText(tr("Saving"));

    RemoteProgress progress(dialog, { frmSubmitter, frmMDIMain });
    if (!progress.phase(dialog->ProgressBar1, 0.001f, 99) || !progress.gate())
        return;
    dialog->ProgressBar1->setValue(100);
    dialog->Label3->setText(tr("Connected"));
    // The percentage rounds halves to the even number, as the bar's value is read.
    const auto percent = [dialog](float value) {
        dialog->Label4->setText(QString::number(int(std::nearbyint(value))) + QLatin1Char('%'));
    };
    if (!progress.phase(dialog->ProgressBar2, 0.01f, 99, percent) || !progress.gate())
        return;
    dialog->ProgressBar2->setValue(100);
    dialog->Label4->setText(QStringLiteral("100%"));
    if (!progress.phase(dialog->ProgressBar3, 0.1f, 80) || !progress.gate())
        return;

    const auto update = [] { return Class2().UpdateDB().outcome != Store::CatalogueChanges::Outcome::Cancelled; };
    if (!progress.remoteWork(update, tr("The directory catalogue was not updated: ")))
        return;
    if (progress.dialogOpen()) {
        dialog->ProgressBar3->setValue(100);
        dialog->Label6->setText(tr("Saved"));
        dialog->Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    refillList();
    if (progress.dialogOpen())
        dialog->imgDone->setEnabled(true);
}

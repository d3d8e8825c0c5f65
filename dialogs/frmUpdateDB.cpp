#include "dialogs/frmUpdateDB.h"

#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/WindowFocus.h"
#include "store/Class2.h"
#include "store/RemoteWork.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace {

// "1 directory", "2 directories".
QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%L1 ").arg(n) + QString::fromUtf8(n == 1 ? one : many);
}

// What a finished update did, in one or two lines.
QString summary(const Store::CatalogueChanges& changes)
{
    const auto changed = [](const Store::CatalogueChanges::Counts& counts) {
        return counts.inserted + counts.updated + counts.removed;
    };
    const int categoryChanges = changed(changes.categories);
    if (changed(changes.directories) + categoryChanges + changes.skipped + changes.cut == 0)
        return QStringLiteral("The directory list is already up to date.");
    QString text = QStringLiteral("%L1 new, %L2 changed, %L3 removed")
                       .arg(changes.directories.inserted)
                       .arg(changes.directories.updated)
                       .arg(changes.directories.removed);
    if (categoryChanges)
        text += QStringLiteral("; ") + counted(categoryChanges, "category change", "category changes");
    text += QLatin1Char('.');
    if (changes.skipped)
        text += QLatin1Char(' ') + counted(changes.skipped, "directory", "directories")
            + QStringLiteral(" left out: no usable address.");
    if (changes.cut)
        text
            += QLatin1Char(' ') + counted(changes.cut, "over-long value", "over-long values") + QStringLiteral(" cut.");
    return text;
}

// The directories whose login went with their old address, for the user to enter again.
QString loginsRemovedText(const QStringList& names)
{
    constexpr qsizetype listed = 20;
    QString text = QStringLiteral("These directories moved to another site, so their stored login (user name and "
                                  "password) was removed. Enter it again with Edit Directory if the new site needs "
                                  "it:\n\n")
        + names.mid(0, listed).join(QLatin1Char('\n'));
    if (names.size() > listed)
        text += QStringLiteral("\nand %L1 more.").arg(names.size() - listed);
    return text;
}

} // namespace

frmUpdateDB::frmUpdateDB(QWidget* frmSubmitter, QWidget* frmMDIMain)
    : Dialogs::RemoteDialog("frmUpdateDB", QStringLiteral("Update Directory"), frmSubmitter, frmMDIMain)
{
    // The panel and the buttons below it make room for the summary under the sections.
    Picture2 = panel("Picture2", QRect(300, 1230, 4600, 2535));
    Label1 = heading(Picture2, "Label1", QStringLiteral("Connecting to Server"), QPoint(1080, 120));
    ProgressBar1 = bar(Picture2, "ProgressBar1", QRect(1080, 360, 3015, 225));
    Label3 = statusLabel(Picture2, "Label3", QStringLiteral("Connecting"), QRect(1080, 600, 3015, 255));
    Label2 = heading(Picture2, "Label2", QStringLiteral("Downloading"), QPoint(1080, 720));
    ProgressBar2 = bar(Picture2, "ProgressBar2", QRect(1080, 960, 3015, 225));
    Label4 = statusLabel(Picture2, "Label4", QStringLiteral("0%"), QRect(1080, 1200, 3015, 255));
    Label5 = heading(Picture2, "Label5", QStringLiteral("Saving Data"), QPoint(1080, 1320));
    ProgressBar3 = bar(Picture2, "ProgressBar3", QRect(1080, 1560, 3015, 225));
    // The waiting text takes a second line, over the summary's place: the summary shows only
    // once the wait is over and this text has become a word.
    Label6 = Twips::place(new QLabel(QStringLiteral("Saving...This may take some time, please wait."), Picture2),
        "Label6", 1080, 1800, 3015, 420);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitWrappedText(Label6);
    lblSummary = Twips::place(new QLabel(Picture2), "lblSummary", 120, 2100, 4360, 400);
    lblSummary->setWordWrap(true);

    imgDone = button(
        "imgDone", QRect(1476, 3800, 1020, 480), QStringLiteral("btn_done.bmp"), QStringLiteral("btn_done_r.bmp"));
    imgCancel = button("imgCancel", QRect(2588, 3800, 1110, 480), QStringLiteral("btn_cancel.bmp"),
        QStringLiteral("btn_cancel_r.bmp"));
    imgClose = button("imgClose", QRect(4680, 80, 345, 375), QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    finishButtons();
}

void frmUpdateDB::keyPressEvent(QKeyEvent* event)
{
    // While the run works Escape does nothing: only a button cancels it.
    if (event->key() == Qt::Key_Escape && imgDone->isEnabled())
        closeByButton();
    else
        Dialogs::RemoteDialog::keyPressEvent(event);
}

void frmUpdateDB::imgUpdateDB_Click(QWidget* frmSubmitter, QWidget* frmMDIMain, const std::function<void()>& refillList)
{
    const Store::RemoteRun run;
    if (!run.started())
        return;
    auto* dialog = new frmUpdateDB(frmSubmitter, frmMDIMain);
    // The run's own cancel request, which a button may set from the probe on.
    Dialogs::RemoteProgress progress(dialog, { frmSubmitter, frmMDIMain });
    dialog->imgDone->setEnabled(false);
    WindowFocus::keep(frmSubmitter);
    frmSubmitter->setEnabled(false);
    frmMDIMain->setEnabled(false);
    dialog->setEnabled(true); // owned by the main window, yet its buttons work
    dialog->show();
    dialog->Label3->setText(QStringLiteral("Connecting"));
    dialog->Label4->setText(QStringLiteral("0%"));
    dialog->Label6->setText(QStringLiteral("Saving"));

    const QString failed = QStringLiteral("The directory catalogue was not updated: ");
    const auto connecting = [dialog](int percent, const QString& step) {
        dialog->ProgressBar1->setValue(percent);
        dialog->Label3->setText(step);
    };
    const std::unique_ptr<Db::Session> remote = progress.connect(connecting, failed);
    if (!remote)
        return;
    dialog->ProgressBar1->setValue(100);
    dialog->Label3->setText(QStringLiteral("Connected"));

    Store::CatalogueWatch watch;
    watch.carryOn = [&progress] { return progress.pass(); };
    watch.rowsRead = [dialog, &progress](qint64 read, qint64 total) {
        if (!progress.dialogOpen())
            return;
        dialog->ProgressBar2->setValue(total ? int(read * 100 / total) : 100);
        dialog->Label4->setText(QStringLiteral("%L1 of %L2 rows read").arg(read).arg(total));
    };
    // The rows are written in one local transaction, which lets no other handler in: the
    // label is drawn at once rather than through the event loop.
    watch.rowsWritten = [dialog, &progress](qint64 written, qint64 total) {
        if (!progress.dialogOpen())
            return;
        dialog->ProgressBar3->setValue(total ? int(written * 100 / total) : 100);
        dialog->Label6->setText(QStringLiteral("Saving: %L1 of %L2 rows written").arg(written).arg(total));
        dialog->Picture2->repaint();
    };
    Store::CatalogueChanges changes;
    const auto update = [&] {
        changes = Class2().UpdateDB(*remote, watch);
        return changes.outcome != Store::CatalogueChanges::Outcome::Cancelled;
    };
    if (!progress.remoteWork(update, failed))
        return;
    if (progress.dialogOpen()) {
        // A catalogue no later than the local one is neither downloaded nor saved.
        const bool upToDate = changes.outcome == Store::CatalogueChanges::Outcome::UpToDate;
        dialog->ProgressBar2->setValue(100);
        dialog->Label4->setText(upToDate ? QStringLiteral("Nothing new") : QStringLiteral("100%"));
        dialog->ProgressBar3->setValue(100);
        dialog->Label6->setText(upToDate ? QStringLiteral("Nothing to save") : QStringLiteral("Saved"));
        dialog->Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
        dialog->lblSummary->setText(summary(changes));
        fitWrappedText(dialog->lblSummary);
    }
    refillList();
    if (!changes.loginsRemoved.isEmpty())
        Messages::showOk(loginsRemovedText(changes.loginsRemoved));
    if (progress.dialogOpen()) {
        dialog->imgDone->setEnabled(true);
        dialog->imgDone->setFocus(Qt::OtherFocusReason); // Enter or Space closes it now
        dialog->imgCancel->setEnabled(false); // the run is over: nothing is left to cancel
    }
}

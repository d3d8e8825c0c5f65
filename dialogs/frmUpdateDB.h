#pragma once

#include "dialogs/RemoteProgress.h"

#include <functional>

// The catalogue update's progress dialog: its three sections show the update's own steps
// ("Connecting to Server": the probe, the connection string, the remote connection;
// "Downloading": the remote rows read; "Saving Data": the rows written), and the summary
// says what the update did. Its three buttons cancel a run, enable the submitter window and
// the main window and close the dialog; Done only once the run has ended, when Escape does the
// same.
class frmUpdateDB final : public Dialogs::RemoteDialog {
    Q_OBJECT

public:
    frmUpdateDB(QWidget* frmSubmitter, QWidget* frmMDIMain);

    // The submitter window's update button `imgUpdateDB`: with both windows disabled and the
    // dialog open from the start, probes the maker's site, updates the catalogue and then
    // refills the directory list through `refillList` (the list's refill for the current
    // article); directories whose login was removed are named in a message. A failure, a
    // silent site or a lost connection is shown and both windows are enabled again; a click
    // while a remote operation runs does nothing.
    static void imgUpdateDB_Click(QWidget* frmSubmitter, QWidget* frmMDIMain, const std::function<void()>& refillList);

    QWidget* Picture2;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QLabel* Label2;
    QProgressBar* ProgressBar2;
    QLabel* Label4;
    QLabel* Label5;
    QProgressBar* ProgressBar3;
    QLabel* Label6;
    QLabel* lblSummary; // what the update did
    PictureButton* imgDone;
    PictureButton* imgCancel;
    PictureButton* imgClose;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

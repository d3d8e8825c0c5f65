#pragma once

#include "dialogs/RemoteProgress.h"

#include <functional>

// The catalogue update's progress dialog: three timed phases ("Connecting to Server",
// "Downloading", "Saving Data"), then the update itself. Its three buttons cancel a run,
// enable the submitter window and the main window and close the dialog; Done only once the
// run has ended.
class frmUpdateDB final : public RemoteDialog {
    Q_OBJECT

public:
    frmUpdateDB(QWidget* frmSubmitter, QWidget* frmMDIMain);

    // The submitter window's update button `imgUpdateDB`: probes the maker's site, plays the
    // phases with both windows disabled, updates the catalogue and then refills the directory
    // list through `refillList` (the list's refill for the current article). A failure or a
    // lost connection is shown and both windows are enabled again; a click while a remote
    // operation runs does nothing.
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
    PictureButton* imgDone;
    PictureButton* imgCancel;
    PictureButton* imgClose;
};

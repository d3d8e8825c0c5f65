#pragma once

#include "dialogs/RemoteProgress.h"
#include "store/Ids.h"

// The broken-link report's progress dialog: "Connecting to Server", "Sending Report" and the
// result line. Done and the close cross cancel a running report, enable the submitter window
// and the main window and close the dialog.
class frmReportMessage final : public Dialogs::RemoteDialog {
    Q_OBJECT

public:
    frmReportMessage(QWidget* frmSubmitter, QWidget* frmMDIMain);

    // The submitter window's report button `imgReportLink`. `selectedRows`: how many rows of
    // the directory list are selected; `lblDirId`: the current directory. Unless exactly one
    // row is selected and a directory is current, the picture message asks for one. Else,
    // with the submitter window disabled and the dialog open from the start, it looks up the
    // directory's address, reaches the maker's remote database (the probe, the connection
    // string, the connection) and writes the address into the remote broken-link table;
    // "Sent", and the address sent, only once that has succeeded. A failure, a silent site or
    // a lost connection is shown and the submitter window enabled again; a click while a
    // remote operation runs does nothing.
    static void imgReportLink_Click(
        QWidget* frmSubmitter, QWidget* frmMDIMain, int selectedRows, Store::DirectoryId lblDirId);

    QWidget* Picture1;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QLabel* Label2;
    QProgressBar* ProgressBar2;
    QLabel* Label4;
    QLabel* lblMsg;
    PictureButton* imgClose;
    PictureButton* imgDone;

private:
    void closeByButton() override;
};

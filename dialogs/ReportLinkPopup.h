#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

#include <QPointer>

class QLabel;

// The picture message shown instead of a report when not exactly one directory is selected.
// OK enables the submitter window again, the close cross also the main window.
class ReportLinkPopup final : public PopupDialog {
    Q_OBJECT

public:
    ReportLinkPopup(QWidget* frmSubmitter, QWidget* frmMDIMain);

    // Takes the picture "report_broken_link_popup.bmp" (the built-in one stays when it cannot be
    // read), places itself at left 4800, top 4500 twips, disables the submitter window and
    // shows itself modally.
    static void showFor(QWidget* frmSubmitter, QWidget* frmMDIMain);

    QLabel* picture;
    PictureButton* imgClose;
    PictureButton* imgOk;

private:
    QPointer<QWidget> m_submitter;
    QPointer<QWidget> m_mainWindow;
    RolloverGroup m_rollovers;
};

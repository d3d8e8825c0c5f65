#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

class QLineEdit;

// The reserved keywords dialog: edits the comma-separated list of words and phrases the spin
// never replaces. OK accepts the text as typed; the close picture drops the edit.
class frmReserved final : public PopupDialog {
    Q_OBJECT

public:
    explicit frmReserved(const QString& reserved, QWidget* parent = nullptr);

    QString reserved() const;

    QLineEdit* txtReserved;
    PictureButton* imgOk;
    PictureButton* imgClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RolloverGroup m_rollovers;
};

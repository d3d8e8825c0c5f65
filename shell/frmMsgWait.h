#pragma once

#include "platform/PopupDialog.h"

class QLabel;

// The small topmost "Please Wait..." box shown, not modally, while the main window loads its
// work windows. Loaded once and afterwards only hidden.
class frmMsgWait final : public PopupDialog {
    Q_OBJECT

public:
    explicit frmMsgWait(QWidget* parent = nullptr);

    QLabel* lblWait;

    // Places `window` above every window that is not topmost, without moving or resizing it.
    static void PutWindowOnTop(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
};

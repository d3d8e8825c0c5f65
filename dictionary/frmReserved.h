#pragma once

#include "platform/PictureButton.h"

#include <QDialog>

class QLineEdit;

// The reserved keywords dialog: edits the comma-separated list of words and phrases the spin
// never replaces. OK accepts the text as typed; the close picture drops the edit.
class frmReserved final : public QDialog
{
    Q_OBJECT

public:
    explicit frmReserved(const QString &reserved, QWidget *parent = nullptr);

    QString reserved() const;

    QLineEdit *txtReserved;
    PictureButton *imgOk;
    PictureButton *imgClose;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RolloverGroup m_rollovers;
    QPoint m_down;
};

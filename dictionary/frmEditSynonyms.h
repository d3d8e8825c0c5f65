#pragma once

#include "platform/PictureButton.h"

#include <QDialog>

class QLineEdit;

// Changes one synonym of a head word in its letter file. Update rewrites the line and accepts;
// Cancel and the close picture reject without touching a file.
class frmEditSynonyms final : public QDialog
{
    Q_OBJECT

public:
    // `head`: the word whose line changes; `oldSynonym`: the synonym as the list shows it.
    frmEditSynonyms(const QString &head, const QString &oldSynonym, QWidget *parent = nullptr);

    QLineEdit *txtOldSynonym;
    QLineEdit *txtNewSynonym;
    PictureButton *imgUpdate;
    PictureButton *imgCancel;
    PictureButton *imgClose;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void UpdateSynonym();

    QString m_head;
    RolloverGroup m_rollovers;
    QPoint m_down;
};

#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

class QLineEdit;

// Changes one synonym of a head word in its letter file. Update rewrites the line and accepts;
// Cancel and the close picture reject without touching a file.
class frmEditSynonyms final : public PopupDialog {
    Q_OBJECT

public:
    // `head`: the word whose line changes; `oldSynonym`: the synonym as the list shows it.
    frmEditSynonyms(const QString& head, const QString& oldSynonym, QWidget* parent = nullptr);

    QLineEdit* txtOldSynonym;
    QLineEdit* txtNewSynonym;
    PictureButton* imgUpdate;
    PictureButton* imgCancel;
    PictureButton* imgClose;

private:
    void UpdateSynonym();

    QString m_head;
    RolloverGroup m_rollovers;
};

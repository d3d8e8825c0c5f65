#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"
#include "spinner/ArticleFiles.h"

class QFrame;
class QLineEdit;
class QRadioButton;

// The spin pop-up: shows the possible-article count and asks how many articles to list and
// in which file format. OK with a valid number accepts; Cancel and the close picture reject.
class frmSpinPopup final : public PopupDialog {
    Q_OBJECT

public:
    // `possible`: the count as the spinner's `lblTotalArticles` shows it.
    explicit frmSpinPopup(const QString& possible, QWidget* parent = nullptr);

    // After OK: the count handed on (`Label1`), the number to list (`Label2`), the format.
    QString possibleArticles() const;
    QString articlesToList() const { return m_toList; }
    ArticleFiles::Format format() const;

    QLineEdit* txtPossibleArticles;
    QLineEdit* txtRequiredArticles;
    QFrame* Frame1;
    QRadioButton* opText;
    QRadioButton* opWord;
    QRadioButton* opRTF;
    PictureButton* imgOk;
    PictureButton* imgCancel;
    PictureButton* imgClose;

private:
    void StartGeneration();

    RolloverGroup m_rollovers;
    QString m_toList;
};

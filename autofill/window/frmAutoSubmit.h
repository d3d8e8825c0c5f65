#pragma once

#include "autofill/AutoSubmit.h"
#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;

// The auto-submit dialog: one row per directory offered for automatic submission, with a tick
// box and that directory's categories. Done keeps each ticked directory's category for the
// form filling and runs the automatic submission of the current article.
class frmAutoSubmit final : public PopupDialog {
    Q_OBJECT

public:
    // Runs the driver over the ticked directories; the driver calls `unload` at the first
    // directory it finds. The run's results make the summary shown at its end.
    using Run = std::function<QList<Autofill::AutoSubmitResult>(
        const QList<Store::IdName>& directories, const std::function<void()>& unload)>;

    // `articleId`: the submission window's article, the one the chosen categories are for.
    frmAutoSubmit(Store::ArticleId articleId, Run run, QWidget* parent = nullptr);

    QFrame* sFrame1;
    QScrollBar* VScroll1;
    QList<QCheckBox*> CheckBox0; // row k at index k - 1
    QList<QLabel*> Label0;
    QList<QComboBox*> Combo0;
    PictureButton* imgFav;
    PictureButton* imgDone;
    PictureButton* imgClose;

    void imgFav_Click();
    void imgDone_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void addRow(int row, const QString& name, const QString& address, const QStringList& categories);
    void SetupScrollPanel();
    void ScrollPanelControls(int value);

    Store::ArticleId m_articleId;
    Run m_run;
    QList<Store::IdName> colAutoDir; // the directory of each row, in row order
    RolloverGroup m_rollovers;
};

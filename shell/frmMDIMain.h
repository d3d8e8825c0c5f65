#pragma once

#include "platform/PictureButton.h"

#include <QPointer>
#include <QWidget>

class Mirelda;
class frmSpinner;
class frmSubmitter;
class frmMsgWait;

// The program's one frame window: a borderless frame with a picture strip at the top (the three
// work-window buttons, minimise and close), one at the bottom (site links and help) and between
// them the client area where the writer, the spinner and the submitter live. Its load is the
// start-up of the program, its unload the shut-down.
class frmMDIMain final : public QWidget
{
    Q_OBJECT

public:
    explicit frmMDIMain(QWidget *parent = nullptr);
    ~frmMDIMain() override;

    // The start-up: places the frame, loads the three work windows behind the wait box and opens
    // the command-line project. The caller shows the window afterwards.
    void Form_Load();

    // Left edge, in twips, of the frame centred on a screen that wide; halves go to the even
    // neighbour.
    static int leftEdge(int screenWidthTwips);

    QWidget *Picture1;
    QWidget *MDIClient;
    QWidget *Picture2;

    PictureButton *imgWriteArticle;
    PictureButton *imgSpinArticles;
    PictureButton *imgSubmitArticles;
    PictureButton *imgMinimize;
    PictureButton *imgClose;
    PictureButton *imgWebsite;
    PictureButton *imgContactUs;
    PictureButton *imgAboutUs;
    PictureButton *imgFeedback;
    PictureButton *imgHelp;

    // The work windows and the wait box; null before the load and after the unload.
    QPointer<Mirelda> writer;
    QPointer<frmSpinner> spinner;
    QPointer<frmSubmitter> submitter;
    QPointer<frmMsgWait> waitBox;

    void imgMinimize_Click();
    void imgClose_Click();

signals:
    // The unload has ended: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOutStrips();
    void layOutWorkWindowButtons();
    void layOutLinkButtons();
    PictureButton *addButton(QWidget *strip, const QString &name, QRect place, const QString &picture,
                             const QString &tooltip = {});
    void LoadCommandLineProject();
    void Form_Unload();

    QString strProjectPath; // the current project file; "" when none
    bool blnSaved = false;
    RolloverGroup m_rollovers;
};

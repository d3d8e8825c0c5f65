#pragma once

#include "platform/PictureButton.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Mirelda;
class frmSpinner;
class frmSubmitter;
class frmMsgWait;
class MainWorkspace;
class ProjectCommands;
class SpunArticleReceiver;
class SubmitterLinks;

// The program's one frame window: a borderless frame with a picture strip at the top (the three
// work-window buttons, minimise and close), one at the bottom (site links and help) and between
// them the client area where the writer, the spinner and the submitter live. Its load is the
// start-up of the program, its unload the shut-down.
class frmMDIMain final : public QWidget {
    Q_OBJECT

public:
    explicit frmMDIMain(QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The start-up: places the frame, loads the three work windows behind the wait box and opens
    // the command-line project. The caller shows the window afterwards.
    void Form_Load();

    // Left edge, in twips, of the frame centred on a screen that wide; halves go to the even
    // neighbour.
    static int leftEdge(int screenWidthTwips);

    QWidget* Picture1;
    QWidget* MDIClient;
    QWidget* Picture2;

    PictureButton* imgWriteArticle;
    PictureButton* imgSpinArticles;
    PictureButton* imgSubmitArticles;
    PictureButton* imgMinimize;
    PictureButton* imgClose;
    PictureButton* imgWebsite;
    PictureButton* imgContactUs;
    PictureButton* imgAboutUs;
    PictureButton* imgFeedback;
    PictureButton* imgHelp;

    // The work windows and the wait box; null before the load and after the unload.
    QPointer<Mirelda> writer;
    QPointer<frmSpinner> spinner;
    QPointer<frmSubmitter> submitter;
    QPointer<frmMsgWait> waitBox;

    void imgMinimize_Click();
    void imgClose_Click();

    // The project commands of the writer's and the spinner's buttons (WorkWindowSwitch.cpp).
    void cmdNewProject_Click();
    void cmdOpenProject_Click();
    void cmdSaveProject_Click();
    // The current project file and saved flag; null before the load.
    ProjectCommands* projectCommands() const { return m_project.get(); }

    // The three work-window buttons (WorkWindowSwitch.cpp).
    void imgWriteArticle_Click();
    void imgSpinArticles_Click();
    void imgSubmitArticles_Click();
    // Shows the submitter as the submit button does, but with no offer of an article.
    void showSubmitter(bool offerArticle);

signals:
    // The unload has ended: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOutStrips();
    void layOutWorkWindowButtons();
    void layOutLinkButtons();
    void composeThroughOpenGL();
    PictureButton* addButton(
        QWidget* strip, const QString& name, QRect place, const QString& picture, const QString& tooltip = {});
    void LoadCommandLineProject();
    void Form_Unload();

    // The work windows' buttons, the project commands and publishing.
    void connectWorkWindows();
    enum class WorkWindow { Writer, Spinner, Submitter };
    void showWorkWindowPictures(WorkWindow shown);

    std::unique_ptr<MainWorkspace> m_workspace;
    std::unique_ptr<ProjectCommands> m_project; // keeps strProjectPath and blnSaved
    std::unique_ptr<SpunArticleReceiver> m_spunArticles; // the submitter as the spinner's hand-over sees it
    std::unique_ptr<SubmitterLinks> m_submitterLinks; // its dialogs and the other windows it opens
    RolloverGroup m_rollovers;
};

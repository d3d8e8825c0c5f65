// The main window's side of the work windows: the three buttons that switch between them,
// the project commands their tool buttons call, and publishing.

#include "shell/frmMDIMain.h"

#include "shell/Main.h"
#include "shell/MainWorkspace.h"
#include "shell/ProjectCommands.h"
#include "shell/SubmitterLinks.h"
#include "spinner/SpunArticleHandOver.h"
#include "spinner/frmSpinner.h"
#include "submitter/frmSubmitter.h"
#include "writer/Mirelda.h"
#include "writer/MireldaResearch.h"
#include "writer/frmPublishPopup.h"

namespace {

// The submitter window as the spinner's hand-over of spun articles uses it.
class SubmitterReceiver final : public SpunArticleReceiver {
public:
    // Only the main window is held, and the submitter is reached through m_main.submitter on each
    // call.
    explicit SubmitterReceiver(frmMDIMain& main)
        : m_main(main)
    {
    }

    QStringList articleTitles() const override
    {
        QStringList titles;
        // Titles come in the order of the submitter's articles(), with duplicates kept.
        for (const Store::ArticleItem& article : m_main.submitter->articles())
            titles.append(article.title);
        return titles;
    }
    // A default ArticleId in Label1 means no stored article is selected.
    void markNewArticle() override { m_main.submitter->Label1 = Store::ArticleId(); }
    void FillArticleCombo() override { m_main.submitter->FillArticleCombo(); }
    void showStoredArticle(Store::ArticleId article) override
    {
        // The article is selected first, so that the combo handler, run next, works on it.
        m_main.submitter->selectArticle(article);
        m_main.submitter->Combo1_Click();
    }
    // Unlike the toolbar button, this passes false, so blnLaunchWin is false while the submitter
    // is shown.
    void showSubmitterWithoutOffer() override { m_main.showSubmitter(false); }

private:
    frmMDIMain& m_main;
};

} // namespace

// Runs after the three work windows are loaded. The spinner gets a plain pointer to a receiver
// owned by m_spunArticles, and the workspace must exist before ProjectCommands, which takes it by
// reference.
void frmMDIMain::connectWorkWindows()
{
    m_spunArticles = std::make_unique<SubmitterReceiver>(*this);
    spinner->submitter = m_spunArticles.get();
    m_submitterLinks = SubmitterLinks::install(*this);
    // The three sources are read at the moment the submitter asks: the writer flag, the writer's
    // preview text and the spinner's article text.
    submitter->setOfferedArticleSources({ [] { return blnWriterActive; },
        [this] { return writer->rtbTextPreview->text(); }, [this] { return spinner->rtbArticle->text(); } });

    m_workspace = std::make_unique<MainWorkspace>(*writer, *spinner);
    m_project = std::make_unique<ProjectCommands>(*m_workspace, strLastPreviewRTF);

    connect(imgWriteArticle, &PictureButton::clicked, this, &frmMDIMain::imgWriteArticle_Click);
    connect(imgSpinArticles, &PictureButton::clicked, this, &frmMDIMain::imgSpinArticles_Click);
    connect(imgSubmitArticles, &PictureButton::clicked, this, &frmMDIMain::imgSubmitArticles_Click);

    // Both windows' project tool buttons reach the same three slots, which forward to the one
    // ProjectCommands.
    connect(writer, &Mirelda::newProjectRequested, this, &frmMDIMain::cmdNewProject_Click);
    connect(writer, &Mirelda::openProjectRequested, this, &frmMDIMain::cmdOpenProject_Click);
    connect(writer, &Mirelda::saveProjectRequested, this, &frmMDIMain::cmdSaveProject_Click);
    connect(spinner, &frmSpinner::newProjectRequested, this, &frmMDIMain::cmdNewProject_Click);
    connect(spinner, &frmSpinner::openProjectRequested, this, &frmMDIMain::cmdOpenProject_Click);
    connect(spinner, &frmSpinner::saveProjectRequested, this, &frmMDIMain::cmdSaveProject_Click);
    connect(writer, &Mirelda::publishRequested, this,
        [this] { frmPublishPopup::open(*writer->rtbTextPreview, writer, this); });

    // The research click's unsaved-changes question asks again until a Save really saved.
    if (auto* research = writer->findChild<MireldaResearch*>()) {
        research->setProjectCommands(
            [this] {
                // blnSaved is cleared first, so true can only come from this save; a cancelled or
                // failed save returns false and the question is asked again.
                m_project->blnSaved = false;
                cmdSaveProject_Click();
                return m_project->blnSaved;
            },
            [this] { cmdNewProject_Click(); }, [this] { return m_project->hasUnsavedChanges(); });
    }
}

void frmMDIMain::cmdNewProject_Click()
{
    m_project->cmdNewProject_Click();
}

void frmMDIMain::cmdOpenProject_Click()
{
    m_project->cmdOpenProject_Click();
}

void frmMDIMain::cmdSaveProject_Click()
{
    m_project->cmdSaveProject_Click();
}

void frmMDIMain::showWorkWindowPictures(WorkWindow shown)
{
    // Only the shown window's button gets its rollover picture; note that the normal picture names
    // differ between buttons.
    imgWriteArticle->setPicture(shown == WorkWindow::Writer ? QStringLiteral("write_article_rollover.bmp")
                                                            : QStringLiteral("write_article_normal.bmp"));
    imgSpinArticles->setPicture(shown == WorkWindow::Spinner ? QStringLiteral("spin_article_rollover.bmp")
                                                             : QStringLiteral("spin_article.bmp"));
    imgSubmitArticles->setPicture(shown == WorkWindow::Submitter ? QStringLiteral("submit_article_rollover.bmp")
                                                                 : QStringLiteral("submit_article.bmp"));
}

void frmMDIMain::imgWriteArticle_Click()
{
    spinner->hide();
    submitter->hide();
    showWorkWindowPictures(WorkWindow::Writer);
    writer->move(0, 0);
    writer->show();
    // The submitter's offered-article source reads this flag.
    blnWriterActive = true;
}

void frmMDIMain::imgSubmitArticles_Click()
{
    showSubmitter(true);
}

void frmMDIMain::showSubmitter(bool offerArticle)
{
    spinner->hide();
    writer->hide();
    showWorkWindowPictures(WorkWindow::Submitter);
    // The toolbar button passes true; the spinner's hand-over passes false through
    // SubmitterReceiver.
    submitter->blnLaunchWin = offerArticle;
    submitter->move(0, 0);
    submitter->show();
}

void frmMDIMain::imgSpinArticles_Click()
{
    submitter->hide();
    // When the hand-over declines, the method returns before the writer is hidden or the pictures
    // change, but the submitter stays hidden.
    if (!m_project->handOverToSpinner())
        return;
    writer->hide();
    showWorkWindowPictures(WorkWindow::Spinner);
    spinner->move(0, 0);
    spinner->show();
    // The flag is cleared only after a successful switch, so the submitter's source no longer
    // reports the writer as active.
    blnWriterActive = false;
}

// The article selector and the article commands of the submitter window, and the offer of
// the writer's or the spinner's article when the window is shown.

#include "submitter/frmSubmitter.h"

#include "platform/BusyCursor.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/WebBrowser.h"
#include "store/Shared.h"
#include "submitter/ArticleSelector.h"
#include "submitter/SubmitterDialogs.h"

#include <QComboBox>
#include <QTableView>
#include <QTimer>

void frmSubmitter::FillArticleCombo()
{
    Combo1->clear();
    m_articles.clear();
    atErrorBoundary(QStringLiteral("GetArticleName"), [this] { m_articles = objSubmitter.GetArticleName(); });
    for (const Store::ArticleItem& article : std::as_const(m_articles))
        Combo1->addItem(article.title, QVariant::fromValue(article.id));
    Combo1->setCurrentIndex(m_articles.isEmpty() ? -1 : 0);
}

void frmSubmitter::selectArticle(Store::ArticleId article)
{
    const int index = Combo1->findData(QVariant::fromValue(article));
    if (index >= 0)
        Combo1->setCurrentIndex(index);
}

// The selector's items carry their articles' ids: an article is found by its item, never by
// its title.
std::optional<Store::ArticleId> frmSubmitter::chosenArticle() const
{
    const QVariant id = Combo1->currentData();
    return id.canConvert<Store::ArticleId>() ? std::optional(id.value<Store::ArticleId>()) : std::nullopt;
}

QString frmSubmitter::articleTitle(Store::ArticleId article) const
{
    for (const Store::ArticleItem& item : m_articles) {
        if (item.id == article)
            return item.title;
    }
    return {};
}

void frmSubmitter::findSelectedArticle()
{
    if (const auto id = chosenArticle())
        SelArticleId = *id;
}

void frmSubmitter::Combo1_Click()
{
    findSelectedArticle();
    Label1 = SelArticleId;
    m_hover.HoverRow = 0;
    refillDirectoryList();
    selectOnly(-1);
}

void frmSubmitter::imgAddArticle_Click()
{
    BusyCursor::untilIdle();
    Label1 = Store::ArticleId();
    if (m_dialogs) {
        ArticleEditorRequest request;
        request.heading = QStringLiteral("addarticle.bmp");
        m_dialogs->showArticleEditor(request);
    }
}

void frmSubmitter::imgEditArt_Click()
{
    // Edit acts on the article the selector shows: with no title matching there is none.
    const auto id = chosenArticle();
    if (Combo1->count() == 0 || !id) {
        Messages::showOk(QStringLiteral("There is no article to edit."));
        return;
    }
    BusyCursor::untilIdle();
    SelArticleId = *id;
    Label1 = SelArticleId;
    std::optional<Store::Article> article;
    // An article deleted since the selector was filled is not edited.
    if (atErrorBoundary(QStringLiteral("GetArticleDetails"),
            [this, &article] { article = objSubmitter.GetArticleDetails(SelArticleId); })
        && !article)
        Messages::showOk(QStringLiteral("There is no article to edit."));
    if (!article || !m_dialogs)
        return;
    ArticleEditorRequest request;
    request.heading = QStringLiteral("editarticle.bmp");
    request.fillAll = true;
    request.article = *article;
    m_dialogs->showArticleEditor(request);
}

void frmSubmitter::imgDeleteArt_Click()
{
    // Delete, too, acts on the article the selector shows.
    const auto id = chosenArticle();
    if (Combo1->count() == 0 || !id) {
        Messages::showOk(QStringLiteral("Please select an article to delete."));
        return;
    }
    if (!DeleteConfirmed) {
        if (m_dialogs)
            m_dialogs->showDeleteConfirmation(articleTitle(*id));
        return;
    }
    SelArticleId = *id;
    Label1 = SelArticleId;
    bool scheduled = false;
    // An article that may be scheduled is not deleted: the check that failed is told.
    if (!atErrorBoundary(QStringLiteral("GetSchArtId"),
            [this, &scheduled] { scheduled = objSubmitter.GetSchArtId(SelArticleId); })) {
        DeleteConfirmed = false;
        return;
    }
    if (scheduled) {
        Messages::showOk(
            QStringLiteral("Scheduled articles cannot be edited. Please change scheduling options to proceed."));
        DeleteConfirmed = false;
        return;
    }
    const bool deleted
        = atErrorBoundary(QStringLiteral("DeleteArticle"), [this] { objSubmitter.DeleteArticle(SelArticleId); });
    FillArticleCombo();
    if (deleted && m_articles.isEmpty()) {
        // Nothing may point at the article that is gone.
        SelArticleId = Store::ArticleId();
    }
    Combo1_Click();
    DeleteConfirmed = false;
}

void frmSubmitter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing starts the browser at the home page, once the window is drawn: the
    // engine's start takes a while, and the user sees the window (and the busy pointer) meanwhile.
    // Whatever needs the browser before then starts it there first.
    if (!m_browser && !m_homePending) {
        m_homePending = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_homePending)
                return;
            repaint();
            continueAfterFailure([this] { browser(); });
        });
    }
    // The offer runs once the window is on screen, as an activation would.
    if (!m_offerPending) {
        m_offerPending = true;
        QTimer::singleShot(0, this, [this] {
            m_offerPending = false;
            Form_Activate();
        });
    }
}

void frmSubmitter::Form_Activate()
{
    if (!blnLaunchWin || !m_sources.writerActive)
        return;
    // The request is used up, so a later activation (a dialog of this window closing) offers
    // nothing again.
    blnLaunchWin = false;
    QString text;
    if (m_sources.writerActive()) {
        if (m_sources.writerPreview().isEmpty())
            return;
        text = ArticleSelector::offeredWriterText(m_sources.writerPreview());
        if (text.isEmpty())
            return;
    } else {
        text = m_sources.spinnerArticle();
        if (text.isEmpty())
            return;
    }
    Label1 = Store::ArticleId();
    if (!m_dialogs)
        return;
    ArticleEditorRequest request;
    request.heading = QStringLiteral("addarticle.bmp");
    request.blnShowAddForm = true;
    request.article.strArtBody = text;
    m_dialogs->showArticleEditor(request);
}

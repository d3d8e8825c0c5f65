/*
 * Shows the spun articles: title variants, a tickable list of numbered articles, and a read-only
 * preview, each article built on demand by a SpunArticleBuilder made in the constructor. Clicking
 * an item builds and previews its article. Ticking also writes the article's file and unticking
 * deletes it. The tick-all box runs a pass over every item, processing events between steps so the
 * stop picture can end it. Saving copies the written files to a chosen folder, submitting hands
 * the ticked names to the submitter, and done removes the files however the window closes. A
 * static WindowMemory keeps flags and counters across openings, and m_passRunning holds off save,
 * submit and closing while a pass runs.
 */
#include "spinner/frmSpinnedArticles.h"

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/ProgressBarColors.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "spinner/ReservedKeywords.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// The window's own values live as long as the program: closing and opening it again keeps them.
struct WindowMemory {
    // Set by the stop picture; a pass loop reads it and clears it.
    bool stopCheckAll = false;
    // How many items the last select pass ticked; the deselect message counts against it.
    qint32 lastSelected = 0;
    // Saves made since the window last closed; done resets it, and only the first save empties a
    // folder that is being replaced.
    qint32 saveCount = 0;
    // Whether Ctrl is held, as seen by the preview's key filter.
    bool ctrlDown = false;
    // Handed to each new window's m_numbering, and marked once a selections-only build makes
    // picks.
    CapNumbering cap;
};

WindowMemory& memory()
{
    static WindowMemory values;
    return values;
}

// A one-column list with an empty header and no expand handles.
QTreeWidget* listView(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setColumnCount(1);
    list->setHeaderLabels({ QString() });
    list->setRootIsDecorated(false);
    return list;
}

PictureButton* picture(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* button = Twips::place(new PictureButton(parent), left, top, width, height);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

QLabel* statusLabel(QWidget* parent, const char* name, const QString& text, int top, int width)
{
    auto* label = Twips::place(new QLabel(text, parent), 240, top, width, 255);
    label->setObjectName(QString::fromUtf8(name));
    label->hide();
    return label;
}

// Shown in the preview, followed by the builder's error, when the builder could not be made.
const QString waitText = QStringLiteral("Please wait...\r\nArticle will be generated in few seconds.");

} // namespace

frmSpinnedArticles::frmSpinnedArticles(SpunArticlesInput input, QWidget* parent)
    : PopupDialog(parent)
    , m_input(std::move(input))
    , m_numbering(memory().cap, m_input.possible, m_input.aboveCap, m_input.allWordsSpin)
{
    setFixedSize(Twips::toPixels(11940), Twips::toPixels(10395));
    WindowBackground::showPicture(this, QStringLiteral("spun_articles_background.bmp"), QColor(240, 240, 240));

    lvwTitle = Twips::place(listView(this, "lvwTitle"), 2070, 800, 9580, 1690);
    lvwTitle->setColumnWidth(0, Twips::toPixels(6000));
    for (const QString& variant : m_input.titleVariants)
        new QTreeWidgetItem(lvwTitle, { variant });

    lvwArticleList = Twips::place(listView(this, "lvwArticleList"), 380, 3475, 3455, 5540);
    lvwArticleList->setFrameShape(QFrame::NoFrame);
    // Items are numbered from 1 to toList; there are none when toList is 0 or less.
    for (qint32 k = 1; k <= m_input.toList; ++k) {
        auto* item = new QTreeWidgetItem(lvwArticleList, { QStringLiteral("Article%1").arg(k) });
        item->setData(0, Qt::UserRole, k); // the variant it builds, whatever its text
        item->setCheckState(0, Qt::Unchecked);
    }

    rtbArticle = Twips::place(new QTextEdit(this), 4290, 2940, 7365, 6080);
    rtbArticle->setObjectName(QStringLiteral("rtbArticle"));
    rtbArticle->setAcceptRichText(false);
    // A preview: typing into it would change nothing that is saved or handed on. The caret
    // still moves and selects from the keyboard.
    rtbArticle->setReadOnly(true);
    rtbArticle->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rtbArticle->setTabChangesFocus(true); // Tab goes on to Save, Submit Articles and the rest
    // The filter is eventFilter, below.
    rtbArticle->installEventFilter(this);

    Check1 = Twips::place(new QCheckBox(this), 430, 3090, 200, 240);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setStyleSheet(QStringLiteral("background-color: rgb(75,121,195)"));
    Image2 = picture(this, "Image2", 3000, 3005, 645, 375);
    Image2->setPicture(QStringLiteral("btn_stop.bmp"));
    // The stop picture is shown only while a pass runs.
    Image2->hide();
    pbCheckAll = Twips::place(new QProgressBar(this), 240, 9555, 2655, 255);
    pbCheckAll->setObjectName(QStringLiteral("pbCheckAll"));
    SetProgressBarColor(pbCheckAll, QColor(246, 173, 94));
    SetProgressBackColor(pbCheckAll, QColor(255, 255, 255));
    pbCheckAll->setTextVisible(false);
    pbCheckAll->hide();
    lblSelStatus = statusLabel(this, "lblSelStatus", QStringLiteral("Select Status"), 9360, 2535);
    lblSelStatus->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblSelArticles = statusLabel(this, "lblSelArticles", QString(), 9840, 3960);

    imgSubmitArticles = picture(this, "imgSubmitArticles", 8780, 9540, 1905, 480);
    imgSave = picture(this, "imgSave", 10800, 9540, 885, 480);
    imgClose = picture(this, "imgClose", 11465, 80, 345, 375);
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    m_rollovers.add(
        imgSubmitArticles, QStringLiteral("btn_submit_article.bmp"), QStringLiteral("btn_submit_article_r.bmp"));
    m_rollovers.add(imgSave, QStringLiteral("btn_save.bmp"), QStringLiteral("btn_save_r.bmp"));
    m_rollovers.restoreAll();
    for (PictureButton* button : { imgClose, imgSubmitArticles, imgSave })
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    // Names for screen readers: the pictures carry the buttons' texts.
    const std::pair<QWidget*, QString> names[] = {
        { lvwTitle, QStringLiteral("Title variants") },
        { lvwArticleList, QStringLiteral("Spun articles") },
        { rtbArticle, QStringLiteral("Spun article preview") },
        { Check1, QStringLiteral("Tick all articles") },
        { Image2, QStringLiteral("Stop ticking") },
        { imgSubmitArticles, QStringLiteral("Submit the ticked articles") },
        { imgSave, QStringLiteral("Save the ticked articles") },
        { imgClose, QStringLiteral("Close") },
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    // The window has no drag handling: its background only restores the pictures.
    connect(new WindowBackground(this), &WindowBackground::mouseMoved, this, [this] { m_rollovers.restoreAll(); });

    connect(lvwArticleList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GenerateArticle(item); });
    // Changes made by code are wrapped in QSignalBlocker, so this runs once for each tick or
    // untick.
    connect(lvwArticleList, &QTreeWidget::itemChanged, this, &frmSpinnedArticles::lvwArticleList_ItemCheck);
    connect(Check1, &QCheckBox::clicked, this, &frmSpinnedArticles::Check1_Click);
    // Only sets the flag; the running pass sees it at its next step.
    connect(Image2, &PictureButton::clicked, this, [] { memory().stopCheckAll = true; });
    connect(imgSave, &PictureButton::clicked, this, &frmSpinnedArticles::SaveSelectedArticles);
    connect(imgSubmitArticles, &PictureButton::clicked, this, &frmSpinnedArticles::imgSubmitArticles_Click);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);

    // If the builder fails, m_builder stays null, and every build shows waitText and the error
    // instead.
    try {
        m_builder = std::make_unique<SpunArticleBuilder>(
            m_input.article, m_input.store, m_input.mode, ReservedKeywords(m_input.reserved));
    } catch (const SpinError& error) {
        m_buildError = error.text();
    }
}

bool frmSpinnedArticles::GenerateArticle(QTreeWidgetItem* item)
{
    // Save and submit stay off while building. They come back at the end unless a pass runs, in
    // which case endPass restores them.
    setSaveEnabled(false);
    const bool built = m_builder != nullptr;
    if (built) {
        // The number stored in UserRole, not the row or the text, picks the variant through
        // m_numbering.
        const ArticleNumber number = m_numbering.numberOf(item->data(0, Qt::UserRole).toInt());
        m_article = m_builder->build(number);
        if (m_input.mode == SpinMode::SelectionsOnly && m_builder->hasPicks())
            memory().cap.builtSelectionsOnly = true;
        // The spinner's editor is left on the occurrence that got the last pick.
        if (const auto last = m_builder->lastPickedRange(); last && m_input.selectInSpinner)
            m_input.selectInSpinner(last->first - 1, last->second - last->first + 1);
        // The preview shows \n line ends, while m_article keeps \r\n for the file that is written.
        rtbArticle->setPlainText(QString(m_article).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else {
        rtbArticle->setPlainText(waitText + QStringLiteral("\r\n\r\n") + m_buildError);
    }
    if (!m_passRunning)
        setSaveEnabled(true);
    return built;
}

// The article-file step: a ticked article is built and written, an unticked one deleted.
void frmSpinnedArticles::lvwArticleList_ItemCheck(QTreeWidgetItem* item)
{
    setSaveEnabled(false);
    // The article is built first so that a tick can write it; making the item current marks which
    // one was handled.
    const bool built = GenerateArticle(item);
    lvwArticleList->setCurrentItem(item);
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (ticked && built) {
        ArticleFiles::write(item->text(0), m_input.format, m_article);
    } else {
        // Also runs when an item was ticked but nothing could be built.
        ArticleFiles::remove(item->text(0), m_input.format);
        if (ticked) {
            // Nothing was built, so there is no article to keep.
            const QSignalBlocker blocker(lvwArticleList);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    followCheckAll();
    if (!m_passRunning)
        setSaveEnabled(true);
}

void frmSpinnedArticles::followCheckAll()
{
    // An empty list never counts as all ticked.
    bool all = lvwArticleList->topLevelItemCount() > 0;
    for (int i = 0; i < lvwArticleList->topLevelItemCount(); ++i)
        all = all && lvwArticleList->topLevelItem(i)->checkState(0) == Qt::Checked;
    Check1->setChecked(all); // a change from code raises no click
}

bool frmSpinnedArticles::anyTicked() const
{
    for (int i = 0; i < lvwArticleList->topLevelItemCount(); ++i) {
        if (lvwArticleList->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    }
    return false;
}

void frmSpinnedArticles::Check1_Click(bool ticked)
{
    // Set first, so every build and tick step inside the pass leaves save and submit off.
    m_passRunning = true;
    pbCheckAll->setValue(0);
    for (QWidget* shown : std::initializer_list<QWidget*> { pbCheckAll, lblSelArticles, lblSelStatus, Image2 })
        shown->show();
    // A second pass started inside this one would outlive the items it works on.
    Check1->setEnabled(false);
    imgClose->setEnabled(false);
    setSaveEnabled(false);
    // `ticked` is the box's state after the click.
    if (ticked)
        selectPass();
    else
        deselectPass();
    endPass();
}

void frmSpinnedArticles::selectPass()
{
    const int n = lvwArticleList->topLevelItemCount();
    for (int i = 1; i <= n; ++i) {
        // Events are processed before each item so a click on the stop picture is seen. The flag
        // is cleared at once, so the next pass starts fresh.
        QCoreApplication::processEvents();
        if (memory().stopCheckAll) {
            memory().stopCheckAll = false;
            // Counts the items ticked before the stop: stopping at i = 4 records 3.
            memory().lastSelected = i - 1;
            return;
        }
        QTreeWidgetItem* item = lvwArticleList->topLevelItem(i - 1);
        {
            // Blocked so the tick does not reach lvwArticleList_ItemCheck a second time through
            // itemChanged; it is called directly on the next line.
            const QSignalBlocker blocker(lvwArticleList);
            item->setCheckState(0, Qt::Checked);
        }
        lvwArticleList_ItemCheck(item);
        const int count = lvwArticleList->topLevelItemCount();
        // Item 3 of 10 sets the bar to 30.
        pbCheckAll->setValue(i * 100 / count);
        lblSelArticles->setText(QStringLiteral("%1 out of %2 articles selected").arg(i).arg(count));
        QCoreApplication::processEvents();
    }
    memory().lastSelected = n;
}

void frmSpinnedArticles::deselectPass()
{
    const int n = lvwArticleList->topLevelItemCount();
    for (int i = 1; i <= n; ++i) {
        QCoreApplication::processEvents();
        QTreeWidgetItem* item = lvwArticleList->topLevelItem(i - 1);
        // Only ticked items are unticked or can be stopped at; unticked items are passed over.
        if (item->checkState(0) == Qt::Checked) {
            if (memory().stopCheckAll) {
                memory().stopCheckAll = false;
                return;
            }
            {
                const QSignalBlocker blocker(lvwArticleList);
                item->setCheckState(0, Qt::Unchecked);
            }
            lvwArticleList_ItemCheck(item);
            pbCheckAll->setValue(i * 100 / n);
            lblSelArticles->setText(
                QStringLiteral("%1 out of %2 articles deselected").arg(i).arg(memory().lastSelected));
        }
        QCoreApplication::processEvents();
    }
    // After a full deselect pass, no items count as selected.
    memory().lastSelected = 0;
}

void frmSpinnedArticles::endPass()
{
    for (QWidget* hidden : std::initializer_list<QWidget*> { Image2, pbCheckAll, lblSelArticles, lblSelStatus })
        hidden->hide();
    m_passRunning = false;
    Check1->setEnabled(true);
    imgClose->setEnabled(true);
    setSaveEnabled(true);
}

void frmSpinnedArticles::setSaveEnabled(bool enabled)
{
    imgSave->setEnabled(enabled);
    imgSubmitArticles->setEnabled(enabled);
}

void frmSpinnedArticles::imgSubmitArticles_Click()
{
    // The whole window is off during the hand-over. The guard turns it on again on every early
    // return and is dismissed only after a hand-over succeeds.
    setEnabled(false);
    setSaveEnabled(false);
    auto enableAgain = qScopeGuard([this] {
        setEnabled(true);
        setSaveEnabled(true);
    });
    QList<SpunArticleHandOver::Listed> listed;
    for (int i = 0; i < lvwArticleList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwArticleList->topLevelItem(i);
        listed.append({ item->text(0), item->checkState(0) == Qt::Checked });
    }
    // A non-empty refusal stops the submit with its message.
    const SpunArticleHandOver::Choice choice = SpunArticleHandOver::choose(listed, Check1->isChecked());
    if (!choice.refusal.isEmpty()) {
        Messages::showOk(choice.refusal);
        return;
    }
    // Without a submitter, nothing is handed over and the guard enables the window again.
    if (!m_input.submitter)
        return;
    SpunArticleHandOver::handOver(*m_input.submitter, choice.names, m_input.format);
    Messages::showOk(QStringLiteral("Articles added Successfully."));
    enableAgain.dismiss();
    // accept goes through done below, so the article files are removed after the hand-over and
    // before the submitter is shown.
    accept();
    m_input.submitter->showSubmitterWithoutOffer();
}

void frmSpinnedArticles::SaveSelectedArticles()
{
    // Counted before the checks; only a refused replace takes the count back.
    ++memory().saveCount;
    setSaveEnabled(false);
    const auto endSave = qScopeGuard([this] { setSaveEnabled(true); });
    if (!anyTicked()) {
        Messages::showOk(QStringLiteral("Please select articles to proceed."));
        return;
    }
    const QString chosen = FileDialogs::folder(QStringLiteral("Select the target folder to save your articles."));
    if (chosen.isEmpty())
        return;
    // The folder the articles go into, inside the chosen one.
    const QString target = ArticleFiles::targetIn(chosen);
    if (QFileInfo::exists(target)) {
        const int answer = Messages::askYesNoCancel(target + QStringLiteral(" already exists...") + QLatin1Char('\n')
            + QStringLiteral("Would you like to replace the existing folder?"));
        // No and Cancel both abandon the save.
        if (answer != Messages::Yes) {
            --memory().saveCount;
            return;
        }
        // Only the first save since opening empties the existing folder; later saves add to it.
        if (memory().saveCount == 1)
            ArticleFiles::removeFilesIn(target);
    }
    // The articles stay in the program folder until every one of them has been copied.
    const QStringList failed = ArticleFiles::copyTo(target);
    // On any failure the files stay and the window stays open, so the save can be tried again.
    if (!failed.isEmpty()) {
        Messages::showOk(QStringLiteral("These articles could not be saved to %1: %2.")
                             .arg(target, failed.join(QStringLiteral(", "))));
        return;
    }
    // The files are cleared only after every copy succeeded.
    ArticleFiles::removeAll();
    Messages::showOk(QStringLiteral("Selected articles saved successfully in %1.").arg(target));
    accept();
}

// Whatever closes the window: the close picture, a save, the hand-over to the submitter.
void frmSpinnedArticles::done(int result)
{
    // While a pass runs, every kind of close request is ignored.
    if (m_passRunning)
        return;
    setEnabled(false);
    // Articles that were not saved are deleted on every close, and the save count starts again.
    ArticleFiles::removeAll();
    memory().saveCount = 0;
    PopupDialog::done(result);
}

// The preview takes no undo, cut, copy or paste, and no key pressed with Shift but Shift+Tab.
bool frmSpinnedArticles::eventFilter(QObject* watched, QEvent* event)
{
    // Only the preview's key events are filtered; anything else goes to the base class.
    if (watched != rtbArticle || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return PopupDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        // Releases are never blocked; only the release of Ctrl clears the flag.
        if (key->key() == Qt::Key_Control)
            memory().ctrlDown = false;
        return false;
    }
    if (key->key() == Qt::Key_Control)
        memory().ctrlDown = true;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false; // moving the focus on, or back with Shift, is no edit
    // With Ctrl held, these are undo, cut, copy, paste and Ctrl+Insert.
    static const QList<int> editKeys { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_Insert };
    const bool cancelled
        = (memory().ctrlDown && editKeys.contains(key->key())) || key->modifiers().testFlag(Qt::ShiftModifier);
    return cancelled;
}

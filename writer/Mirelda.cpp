/*
 * Builds the writer window: controls placed in twips, an options menu of checkable items, three
 * pop-up menus and the handlers that tie them together. The constructor creates the controls, then
 * the menus, then connects the handlers, which need both, and creates a MireldaResearch with the
 * finished window last. Form_Load applies the default options and then those in "Settings.xml".
 * The project and publish buttons only emit request signals, rollover pictures follow the mouse
 * through m_rollovers, and an event filter turns label clicks, focus changes and list clicks into
 * the matching handlers. LockAllControl blocks input and newProject empties every list and box.
 */
#include "writer/Mirelda.h"

#include "platform/ProgramFolder.h"
#include "platform/ProgressBarColors.h"
#include "platform/RichTextBox.h"
#include "platform/RichTextView.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "writer/MireldaResearch.h"
#include "writer/PageText.h"
#include "writer/SentenceList.h"
#include "writer/WriterOptions.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The two text boxes take this background while they have focus and BoxColour otherwise;
// eventFilter switches between them.
const QColor FocusColour(255, 255, 215);
const QColor BoxColour(255, 255, 255);

// Point sizes are fractional, as in 8.25, so they are set with setPointSizeF.
QFont verdana(double points)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    return font;
}

// An empty tool tip leaves the button without one; those buttons get an accessible name in
// createControls instead.
PictureButton* pictureButton(QWidget* parent, const QString& picture, const QString& toolTip)
{
    auto* button = new PictureButton(parent);
    button->setPicture(picture);
    button->setToolTip(toolTip);
    return button;
}

// The Base role is the background of a text box's editing area.
void setBoxColour(QWidget* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

} // namespace

Mirelda::Mirelda(QWidget* parent)
    : QWidget(parent)
{
    // The window size is given in twips, the unit that all the control positions in createControls
    // use as well.
    resize(Twips::toPixels(15330), Twips::toPixels(9060));
    setFont(verdana(8.25));
    WindowBackground::showPicture(this, QStringLiteral("writer_background.bmp"), Qt::white);
    // Without tracking, mouseMoveEvent would fire only while a button is held, and
    // onBackgroundMove would not put rollover pictures back.
    setMouseTracking(true);

    // Order matters: connectHandlers reads the menu items and the rollover entries that
    // createControls fills, so both must exist first.
    createControls();
    createMenus();
    connectHandlers();
    new MireldaResearch(*this);
}

void Mirelda::Form_Load()
{
    // The window title is taken from the hidden caption label made in createControls.
    setWindowTitle(lblFormCaptionForTaskbar->text());
    SetProgressBarColor(ProgressBar1, QColor(246, 173, 94));
    SetProgressBackColor(ProgressBar1, QColor(255, 255, 255));
    // Defaults first: maximum sentences and English, each ticked and named on its label.
    chooseSentenceCount(mnuOptionsNumberOfResultsMaximum);
    chooseLanguage(mnuOptionsLanguageEnglish);
    // After the defaults, so that the choices named in "Settings.xml" are the ones that last.
    LoadWriterSettings();
    // The writer counts as active only once its settings are loaded.
    blnWriterActive = true;
}

Mirelda::~Mirelda() = default;

void Mirelda::createControls()
{
    // Each Twips::place call gives a control its position and size in twips, the same unit as the
    // window size.
    txtSearchKeyword = Twips::place(new QLineEdit(this), 1745, 480, 3010, 325);
    txtSearchKeyword->setFrame(false);
    txtSearchKeyword->setFont(verdana(9.75));

    lblLanguage = Twips::place(new QLabel(QStringLiteral("Language - English"), this), 5230, 505, 2600, 255);
    lblLanguage->setFont(verdana(9));
    imgSelectLanguages
        = Twips::place(pictureButton(this, QStringLiteral("select_language.bmp"), QString()), 7880, 510, 225, 255);
    lblSentences = Twips::place(new QLabel(QStringLiteral("Sentences - Maximum"), this), 8640, 505, 2250, 255);
    lblSentences->setFont(verdana(9));
    // Both labels show a hand because eventFilter turns a left click on them into a click on the
    // picture button beside them.
    for (QLabel* label : { lblLanguage, lblSentences })
        label->setCursor(Qt::PointingHandCursor);
    imgSentencesPerSearch
        = Twips::place(pictureButton(this, QStringLiteral("select_sentences.bmp"), QString()), 10955, 510, 225, 255);

    imgResearch = Twips::place(
        pictureButton(this, QStringLiteral("btn_search.bmp"), QStringLiteral("Click to Search the entered Keyword...")),
        11460, 405, 1200, 480);
    // The stop button is hidden at start; when clicked it stops Timer1 (see connectHandlers).
    imgStop = Twips::place(
        pictureButton(this, QStringLiteral("btn_stop.bmp"), QStringLiteral("Click to Stop the Search...")), 8640, 0,
        1470, 345);
    imgStop->hide();

    lblProgressBarStatus = Twips::place(new QLabel(QStringLiteral("Search Status"), this), 12480, 120, 2175, 195);
    QFont bold = verdana(8.25);
    bold.setBold(true);
    lblProgressBarStatus->setFont(bold);
    // The status label, the frame and the progress bar start hidden; the frame is placed 20 twips
    // around the bar as its border.
    lblProgressBarStatus->hide();
    shapeProgressBar = Twips::place(new QFrame(this), 12810, 340, 2370, 285);
    shapeProgressBar->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; }"));
    shapeProgressBar->hide();
    ProgressBar1 = Twips::place(new QProgressBar(this), 12830, 360, 2340, 255);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    lblProgressBar = Twips::place(new QLabel(this), 12840, 720, 2295, 255);
    lblProgressBar->setFont(verdana(6.75));

    // One column and no root decoration make the tree look like a plain list.
    lvSubTopicKeyword = Twips::place(new QTreeWidget(this), 240, 1800, 3690, 4455);
    lvSubTopicKeyword->setColumnCount(1);
    lvSubTopicKeyword->setHeaderLabels({ QStringLiteral("Sub Topic") });
    lvSubTopicKeyword->setRootIsDecorated(false);
    // A selected sub-topic can be renamed by clicking it again or by the edit key.
    lvSubTopicKeyword->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // A right click emits customContextMenuRequested instead of showing the default menu.
    lvSubTopicKeyword->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tracking on the viewport lets eventFilter change the cursor as the mouse moves over the
    // list.
    lvSubTopicKeyword->viewport()->setMouseTracking(true);

    lstSentence = Twips::place(new SentenceList(this), 4200, 1800, 5760, 3405);
    // An empty list shows the hint drawn behind it; one with rows hides it, or the hint would
    // show under its last rows as if no sentence had been found.
    const auto hintWhileEmpty = [list = lstSentence] { list->viewport()->setAutoFillBackground(list->count() > 0); };
    hintWhileEmpty();
    // Inserted, removed and reset rows cover adding, deleting and clearing, so the hint is always
    // checked after the count changes.
    connect(lstSentence->model(), &QAbstractItemModel::rowsInserted, this, hintWhileEmpty);
    connect(lstSentence->model(), &QAbstractItemModel::rowsRemoved, this, hintWhileEmpty);
    connect(lstSentence->model(), &QAbstractItemModel::modelReset, this, hintWhileEmpty);
    imgtransferSelected = Twips::place(pictureButton(this, QStringLiteral("btn_move_sentence.bmp"),
                                           QStringLiteral("Click to transfer selected sentence...")),
        6000, 5325, 2520, 480);

    // The RichTextBox is not placed itself; the RichTextView built on it is the widget that gets
    // the position and size.
    rtbCompleteSentence = new RichTextBox(this);
    rtbCompleteSentenceView = Twips::place(new RichTextView(rtbCompleteSentence, this), 4200, 6480, 5775, 1500);
    // A hidden, underlined label in the highlight colour; newProject clears it through
    // clearSourceLink.
    txtGetURLSentence = Twips::place(new QLabel(this), 5040, 7800, 4500, 555);
    QFont underlined = verdana(8.25);
    underlined.setUnderline(true);
    txtGetURLSentence->setFont(underlined);
    txtGetURLSentence->setForegroundRole(QPalette::Highlight);
    txtGetURLSentence->hide();

    rtbTextPreview = new RichTextBox(this);
    rtbTextPreviewView = Twips::place(new RichTextView(rtbTextPreview, this), 10280, 1800, 4770, 6120);
    // Right clicks in the preview show no menu at all.
    rtbTextPreviewView->setContextMenuPolicy(Qt::PreventContextMenu);

    txtAddCustomSubTopic = Twips::place(new QLineEdit(this), 460, 7140, 3320, 440);
    txtAddCustomSubTopic->setFrame(false);
    imgAddCustomSubTopic = Twips::place(
        pictureButton(this, QStringLiteral("btn_add.bmp"), QStringLiteral("Click to add custom subtopic...")), 1680,
        7650, 825, 480);

    imgNewProject = Twips::place(
        pictureButton(this, QStringLiteral("btn_new_project.bmp"), QStringLiteral("Click to create new project")), 240,
        8400, 1605, 480);
    imgOpenProject = Twips::place(
        pictureButton(this, QStringLiteral("btn_open_project.bmp"), QStringLiteral("Click to open existing project")),
        1920, 8400, 1605, 480);
    imgSaveProject = Twips::place(
        pictureButton(this, QStringLiteral("btn_save_project.bmp"), QStringLiteral("Click to save project")), 3600,
        8400, 1605, 480);
    imgPublishArticles = Twips::place(
        pictureButton(this, QStringLiteral("btn_publish_article.bmp"), QString()), 12360, 8280, 2775, 630);

    // Names for screen readers, where no tooltip gives one.
    const std::pair<QWidget*, QString> names[] = {
        { txtSearchKeyword, QStringLiteral("Keyword") },
        { imgSelectLanguages, QStringLiteral("Choose the research language") },
        { imgSentencesPerSearch, QStringLiteral("Choose the number of sentences per search") },
        { lvSubTopicKeyword, QStringLiteral("Sub topics") },
        { lstSentence, QStringLiteral("Sentences") },
        { rtbCompleteSentenceView, QStringLiteral("Selected sentence") },
        { rtbTextPreviewView, QStringLiteral("Article preview") },
        { txtAddCustomSubTopic, QStringLiteral("Custom subtopic") },
        { imgPublishArticles, QStringLiteral("Publish the article") },
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);

    Timer1 = new QTimer(this);
    // The timer runs every 300 ms once started; it is not started here.
    Timer1->setInterval(300);

    // Kept hidden; it only carries the caption that Form_Load copies to the window title.
    lblFormCaptionForTaskbar = Twips::place(new QLabel(QStringLiteral("Mirelda 3.0"), this), 0, 0, 1215, 255);
    lblFormCaptionForTaskbar->hide();

    // Each entry pairs a button with its normal and rollover pictures. The two option buttons have
    // no entry, so connectHandlers makes moves over them restore every picture instead.
    m_rollovers.add(
        imgNewProject, QStringLiteral("btn_new_project.bmp"), QStringLiteral("btn_new_project_rollover.bmp"));
    m_rollovers.add(
        imgOpenProject, QStringLiteral("btn_open_project.bmp"), QStringLiteral("btn_open_project_rollover.bmp"));
    m_rollovers.add(
        imgSaveProject, QStringLiteral("btn_save_project.bmp"), QStringLiteral("btn_save_project_rollover.bmp"));
    m_rollovers.add(imgPublishArticles, QStringLiteral("btn_publish_article.bmp"),
        QStringLiteral("btn_publish_article_rollover.bmp"));
    m_rollovers.add(imgAddCustomSubTopic, QStringLiteral("btn_add.bmp"), QStringLiteral("btn_add_rollover.bmp"));
    m_rollovers.add(
        imgtransferSelected, QStringLiteral("btn_move_sentence.bmp"), QStringLiteral("btn_move_sentence_rollover.bmp"));
    m_rollovers.add(imgResearch, QStringLiteral("btn_search.bmp"), QStringLiteral("btn_search_rollover.bmp"));
}

void Mirelda::createMenus()
{
    // Only the option items are checkable; the pop-up menu actions are plain commands.
    auto item = [](QMenu* menu, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        return action;
    };
    mnuOptions = new QMenu(QStringLiteral("&Options"), this);
    mnuOptionsLanguage = mnuOptions->addMenu(QStringLiteral(" Language"));
    mnuOptionsLanguageEnglish = item(mnuOptionsLanguage, QStringLiteral(" English"));
    mnuOptionsLanguageSpanish = item(mnuOptionsLanguage, QStringLiteral(" Spanish"));
    mnuOptionsLanguageGerman = item(mnuOptionsLanguage, QStringLiteral(" German"));
    mnuOptionsLanguageFrench = item(mnuOptionsLanguage, QStringLiteral(" French"));
    mnuOptionsLanguageItalian = item(mnuOptionsLanguage, QStringLiteral(" Italian"));
    mnuOptionsLanguagePortuguese = item(mnuOptionsLanguage, QStringLiteral(" Portuguese"));
    mnuOptionsLanguageDutch = item(mnuOptionsLanguage, QStringLiteral(" Dutch"));
    mnuOptionsLanguageIndonesian = item(mnuOptionsLanguage, QStringLiteral(" Indonesian"));
    mnuOptionsLanguageFinnish = item(mnuOptionsLanguage, QStringLiteral(" Finnish"));
    mnuOptionsLanguageNorwegian = item(mnuOptionsLanguage, QStringLiteral(" Norwegian"));
    mnuOptionsNumberOfResults = mnuOptions->addMenu(QStringLiteral(" Number Of Results"));
    // The label shows an item's caption, trimmed by chooseItem, so these two give "Sentences - 50"
    // and "Sentences - 100".
    mnuOptionsNumberOfResults100 = item(mnuOptionsNumberOfResults, QStringLiteral(" 50"));
    mnuOptionsNumberOfResults200 = item(mnuOptionsNumberOfResults, QStringLiteral(" 100"));
    mnuOptionsNumberOfResultsMaximum = item(mnuOptionsNumberOfResults, QStringLiteral(" Maximum"));

    mnuPopUp = new QMenu(QStringLiteral("&PopUp"), this);
    mnuPopUpSelectAll = mnuPopUp->addAction(QStringLiteral(" Select All"));
    mnuPopUpUnselectAll = mnuPopUp->addAction(QStringLiteral(" Unselect All"));
    mnuPopUp->addSeparator();
    mnuPopUpDeleteSentence = mnuPopUp->addAction(QStringLiteral(" Delete Selected Sentences"));
    mnuPopUp->addSeparator();
    mnuPopUpCopyToSubTopic = mnuPopUp->addAction(QStringLiteral(" Copy Selected To View Text"));

    mnuPopUp3 = new QMenu(QStringLiteral("&PopUp3"), this);
    mnuPopUp3CopyToClipBoard = mnuPopUp3->addAction(QStringLiteral(" Copy To ClipBoard"));

    mnuPopUp4 = new QMenu(QStringLiteral("&PopUp4"), this);
    mnuPopUp4NewSearchWithSelectedSubTopic
        = mnuPopUp4->addAction(QStringLiteral(" New Search With Selected Sub Topic"));
    mnuPopUp4FurtherSearchWithSelectedSubTopic
        = mnuPopUp4->addAction(QStringLiteral(" Further Search With Selected Sub Topic"));
    mnuPopUp4->addSeparator();
    mnuPopUp4DeleteSelectedSubTopic = mnuPopUp4->addAction(QStringLiteral(" Delete Selected Sub Topic"));
}

QList<QAction*> Mirelda::languageItems() const
{
    // The order must match WriterOptions::Languages, because LoadWriterSettings turns a position
    // in that list into the item at the same position here.
    return { mnuOptionsLanguageEnglish, mnuOptionsLanguageSpanish, mnuOptionsLanguageGerman, mnuOptionsLanguageFrench,
        mnuOptionsLanguageItalian, mnuOptionsLanguagePortuguese, mnuOptionsLanguageDutch, mnuOptionsLanguageIndonesian,
        mnuOptionsLanguageFinnish, mnuOptionsLanguageNorwegian };
}

QList<QAction*> Mirelda::sentenceCountItems() const
{
    // The order must match WriterOptions::SentenceCounts for the same reason as languageItems.
    return { mnuOptionsNumberOfResults100, mnuOptionsNumberOfResults200, mnuOptionsNumberOfResultsMaximum };
}

void Mirelda::connectHandlers()
{
    connect(imgResearch, &PictureButton::clicked, this, &Mirelda::imgResearch_Click);
    // Enter starts a search only when the box is not locked (read-only) and holds text.
    connect(txtSearchKeyword, &QLineEdit::returnPressed, this, [this] {
        if (!txtSearchKeyword->isReadOnly() && !txtSearchKeyword->text().isEmpty())
            imgResearch_Click();
    });
    connect(txtAddCustomSubTopic, &QLineEdit::returnPressed, this, [this] {
        // Enter adds a sub-topic only while the box is not locked.
        if (!txtAddCustomSubTopic->isReadOnly())
            imgAddCustomSubTopic_Click();
    });
    // The stop button goes straight to the timer, with no handler of the window in between.
    connect(imgStop, &PictureButton::clicked, Timer1, &QTimer::stop);
    connect(imgNewProject, &PictureButton::clicked, this, &Mirelda::imgNewProject_Click);
    connect(imgOpenProject, &PictureButton::clicked, this, &Mirelda::imgOpenProject_Click);
    connect(imgSaveProject, &PictureButton::clicked, this, &Mirelda::imgSaveProject_Click);
    connect(imgPublishArticles, &PictureButton::clicked, this, &Mirelda::imgPublishArticles_Click);
    connect(imgSelectLanguages, &PictureButton::clicked, this, &Mirelda::imgSelectLanguages_Click);
    connect(imgSentencesPerSearch, &PictureButton::clicked, this, &Mirelda::imgSentencesPerSearch_Click);
    connect(imgtransferSelected, &PictureButton::clicked, this, &Mirelda::imgtransferSelected_Click);
    connect(imgAddCustomSubTopic, &PictureButton::clicked, this, &Mirelda::imgAddCustomSubTopic_Click);

    // Each lambda captures its own action, so one handler serves every language or count item.
    for (QAction* item : languageItems())
        connect(item, &QAction::triggered, this, [this, item] { chooseLanguage(item); });
    for (QAction* item : sentenceCountItems())
        connect(item, &QAction::triggered, this, [this, item] { chooseSentenceCount(item); });

    // Only buttons with a rollover entry light up when the mouse moves over them.
    for (const Rollover& entry : m_rollovers.entries()) {
        PictureButton* button = entry.button;
        connect(button, &PictureButton::mouseMoved, this, [this, button] { onButtonMove(button); });
    }
    // Moving onto the option buttons puts every other button back to its normal picture.
    for (PictureButton* option : { imgSelectLanguages, imgSentencesPerSearch })
        connect(option, &PictureButton::mouseMoved, this, [this] { m_rollovers.restoreAll(); });

    // Clicks of the two option labels, focus colours of the two text boxes, the preview's
    // focus changes and the sub-topic list's clicks.
    for (QObject* watched : { static_cast<QObject*>(lblLanguage), static_cast<QObject*>(lblSentences),
             static_cast<QObject*>(txtSearchKeyword), static_cast<QObject*>(txtAddCustomSubTopic),
             static_cast<QObject*>(rtbTextPreviewView), static_cast<QObject*>(lvSubTopicKeyword->viewport()) })
        watched->installEventFilter(this);

    connectListHandlers();
}

bool Mirelda::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only a left button release counts as a click; the labels then act like their picture
    // buttons.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblLanguage)
            imgSelectLanguages_Click();
        else if (watched == lblSentences)
            imgSentencesPerSearch_Click();
        else if (watched == lvSubTopicKeyword->viewport())
            lvSubTopicKeyword_Click();
    }
    // The hand shows only while the list has items to click.
    if (type == QEvent::MouseMove && watched == lvSubTopicKeyword->viewport())
        lvSubTopicKeyword->viewport()->setCursor(
            lvSubTopicKeyword->topLevelItemCount() > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        if (watched == txtSearchKeyword || watched == txtAddCustomSubTopic)
            setBoxColour(static_cast<QWidget*>(watched), type == QEvent::FocusIn ? FocusColour : BoxColour);
        else if (watched == rtbTextPreviewView)
            WordCountPreviewArticle();
    }
    // Events are passed on and never consumed, so the watched widgets still handle them.
    return QWidget::eventFilter(watched, event);
}

void Mirelda::imgResearch_Click()
{
    // The toolbar buttons do no work here; they only emit a request for whatever is connected to
    // these signals.
    emit researchRequested();
}

void Mirelda::imgNewProject_Click()
{
    emit newProjectRequested();
}

void Mirelda::imgOpenProject_Click()
{
    emit openProjectRequested();
}

void Mirelda::imgSaveProject_Click()
{
    emit saveProjectRequested();
}

void Mirelda::imgPublishArticles_Click()
{
    emit publishRequested();
}

// Rollovers: a move over a button lights it; a move over the background puts the pictures back.
void Mirelda::onButtonMove(PictureButton* button)
{
    m_rollovers.light(button);
    // The flag tells onBackgroundMove that the search button is lit and needs its picture back.
    if (button == imgResearch)
        blnResearchHover = true;
}

void Mirelda::onBackgroundMove()
{
    // The search button is reset only when the flag says it was lit; the other buttons are reset
    // on every background move.
    if (blnResearchHover) {
        imgResearch->setPicture(QStringLiteral("btn_search.bmp"));
        blnResearchHover = false;
    }
    for (const Rollover& entry : m_rollovers.entries()) {
        if (entry.button != imgResearch)
            entry.button->setPicture(entry.normal);
    }
}

void Mirelda::mouseMoveEvent(QMouseEvent* event)
{
    // Fires for moves over the window's own background, as child widgets that take the mouse get
    // the moves over themselves.
    QWidget::mouseMoveEvent(event);
    onBackgroundMove();
}

// The options: a chosen item alone is ticked and its label names it.
void Mirelda::chooseItem(QAction* item, const QList<QAction*>& menuItems, QLabel* label, const QString& labelStart)
{
    item->setChecked(true);
    // For example, the item " English" with "Language - " gives "Language - English".
    label->setText(labelStart + item->text().trimmed());
    // The items form no action group, so the others are unticked by hand to keep exactly one
    // ticked.
    for (QAction* other : menuItems) {
        if (other != item)
            other->setChecked(false);
    }
}

void Mirelda::chooseLanguage(QAction* item)
{
    chooseItem(item, languageItems(), lblLanguage, QStringLiteral("Language - "));
}

void Mirelda::chooseSentenceCount(QAction* item)
{
    chooseItem(item, sentenceCountItems(), lblSentences, QStringLiteral("Sentences - "));
}

void Mirelda::imgSelectLanguages_Click()
{
    // The menu opens to the right of the label and 80 twips below the picture button; bottom() + 1
    // is the first pixel under it, as a QRect's bottom is inclusive.
    const QPoint at(
        lblLanguage->x() + Twips::toPixels(1340), imgSelectLanguages->geometry().bottom() + 1 + Twips::toPixels(80));
    mnuOptionsLanguage->popup(mapToGlobal(at));
}

void Mirelda::imgSentencesPerSearch_Click()
{
    // Same placing as for languages, with a smaller offset from the sentences label.
    const QPoint at(lblSentences->x() + Twips::toPixels(1160),
        imgSentencesPerSearch->geometry().bottom() + 1 + Twips::toPixels(80));
    mnuOptionsNumberOfResults->popup(mapToGlobal(at));
}

void Mirelda::LoadWriterSettings()
{
    const WriterOptions::WriterSettings settings
        = WriterOptions::readWriterSettings(ProgramFolder::filePath(QStringLiteral("Settings.xml")));
    // A name missing from the list gives -1 and leaves the current choice, so a setting that is
    // unknown or absent keeps the default from Form_Load.
    const qsizetype language = WriterOptions::Languages.indexOf(settings.language);
    if (language >= 0)
        chooseLanguage(languageItems().at(language));
    const qsizetype count = WriterOptions::SentenceCounts.indexOf(settings.sentencesPerSearch);
    if (count >= 0)
        chooseSentenceCount(sentenceCountItems().at(count));
}

void Mirelda::LockAllControl(QWidget* frmForm, bool blnLock)
{
    Q_UNUSED(frmForm) // the lock is always the writer's own
    setEnabled(!blnLock);
    for (QWidget* control : { static_cast<QWidget*>(imgResearch), static_cast<QWidget*>(imgAddCustomSubTopic),
             static_cast<QWidget*>(imgtransferSelected), static_cast<QWidget*>(imgSelectLanguages),
             static_cast<QWidget*>(imgSentencesPerSearch) })
        control->setEnabled(!blnLock);
    txtSearchKeyword->setReadOnly(blnLock);
    txtAddCustomSubTopic->setReadOnly(blnLock);
    // The preview is locked through the RichTextBox, not by disabling its view.
    rtbTextPreview->setLocked(blnLock);
    lstSentence->setEnabled(!blnLock);
    mnuOptions->setEnabled(!blnLock);
}

void Mirelda::newProject()
{
    // Every list, box and preview is emptied, and the source link hidden, so nothing from the last
    // project remains.
    lvSubTopicKeyword->clear();
    lstSentence->clear();
    txtSearchKeyword->setText(QString());
    txtAddCustomSubTopic->setText(QString());
    clearSourceLink();
    rtbCompleteSentence->setText(QString());
    rtbTextPreview->setText(QString());
    // The sentence URLs are cleared together with the sentence list.
    colSentenceUrls.clear();
}

void Mirelda::ReplaceInvalidCharacterFromSearchTextBox(QLineEdit* text1)
{
    // The box's text is replaced by its cleaned form from PageText::CleanSearchKeyword.
    text1->setText(PageText::CleanSearchKeyword(text1->text()));
}

QString Mirelda::CheckSpaces(const QString& m_str) const
{
    // Forwards to PageText::CheckSpaces and reads no state of the window.
    return PageText::CheckSpaces(m_str);
}

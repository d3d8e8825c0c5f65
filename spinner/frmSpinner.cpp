/*
 * Builds the spinner window and wires it up. Every control is placed by twips. Every click handler
 * runs inside `guarded`, so a failure is logged under the handler's name and the window carries
 * on. `m_rollovers` holds each picture button's normal and lit picture files and whether it is
 * lit; `light`, `mouseMoveEvent` and `setPreparedButtons` all switch pictures through it. Prepare
 * colours the article and enables the option controls, and Start Again undoes that.
 * `rtbArticle->locked()` is what `Form_Activate` reads as "prepared". `m_codeTicks` keeps list
 * rows that code fills or ticks from reaching `lvwSynonyms_ItemCheck`.
 */
#include "spinner/frmSpinner.h"

#include "dictionary/HighlightScan.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/SynonymList.h"
#include "dictionary/frmReserved.h"
#include "dictionary/modSynonyms.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/FittedText.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "platform/WindowTitles.h"
#include "spinner/ArticleMeasures.h"
#include "spinner/ReservedKeywords.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Creates a picture button on `parent`, places it by the twips rectangle (x, y, width, height)
// under `name`, and gives it its tooltip.
PictureButton* pictureButton(QWidget* parent, const char* name, const QString& toolTip, QRect twips)
{
    auto* button = Twips::place(new PictureButton(parent), name, twips.x(), twips.y(), twips.width(), twips.height());
    button->setToolTip(toolTip);
    return button;
}

// Creates a label with `caption`, placed by the twips rectangle under `name`.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QRect twips)
{
    return Twips::place(new QLabel(caption, parent), name, twips.x(), twips.y(), twips.width(), twips.height());
}

// The platform's sans-serif family: the fonts the window was designed with do not exist here.
QFont sansSerif(int points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Sans Serif"), points, bold ? QFont::Bold : QFont::Normal, italic);
    // If no installed family matches the name, the style hint still makes Qt's font matching pick
    // a sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void setBackground(QWidget* widget, QColor color)
{
    // Without auto-fill the palette's Window colour is never painted. Base is set too, so that the
    // widget's entry area shows the same colour as its surround.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

QIcon listIcon(const QString& file, QStyle::StandardPixmap fallback, const QStyle* style)
{
    const QIcon icon(ProgramFolder::filePath(QStringLiteral("images/") + file));
    // A missing or unreadable image gives an icon with no sizes. In that case the style's standard
    // icon is used, so the list never shows an empty icon cell.
    return icon.availableSizes().isEmpty() ? style->standardIcon(fallback) : icon;
}

} // namespace

frmSpinner::frmSpinner(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(WindowTitles::popup());
    // 15360 by 9060 twips, converted to pixels; the window cannot be resized, so the twips
    // positions below stay valid.
    setFixedSize(Twips::toPixels(15360), Twips::toPixels(9060));
    // Without tracking, `mouseMoveEvent` would only run while a button is held. The rollover reset
    // and the showing of Reserved Keywords both depend on plain pointer moves.
    setMouseTracking(true);
    WindowBackground::showPicture(this, QStringLiteral("spinner_background.bmp"), QColor(232, 232, 232));
    layOut();
    connectEvents();
    // The window opens unprepared: option controls disabled and Prepare enabled with its normal
    // picture. `m_rollovers` is already filled by `layOut`, which `setPreparedButtons` needs for
    // `rolloverOf`.
    setPreparedButtons(false);
}

void frmSpinner::Form_Load()
{
    // Every run starts with no chosen options; a store that cannot be emptied is left alone.
    continueAfterFailure([] { modSynonyms::ClearReplacements(modSynonyms::storePath()); });
}

void frmSpinner::layOut()
{
    // The text model and its view are separate objects. Handlers work on the `RichTextBox`; the
    // placed `RichTextView` carries the object name and receives the keys and clicks.
    rtbArticle = new RichTextBox(this);
    rtbArticleView = Twips::place(new RichTextView(rtbArticle, this), "rtbArticle", 120, 2520, 6015, 3765);
    txtArticleTitle = new RichTextBox(this);
    txtArticleTitleView = Twips::place(new RichTextView(txtArticleTitle, this), "txtArticleTitle", 120, 880, 6015, 800);

    Label3 = label(
        this, "Label3", QStringLiteral("Ctrl+C to Copy, Ctrl+X to Cut, Ctrl+V to Paste "), { 2160, 2160, 3975, 255 });
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setFont(sansSerif(8, false, true));
    Label3->setStyleSheet(QStringLiteral("color: rgb(128,128,128)"));
    setBackground(Label3, QColor(236, 237, 238));

    txtDisplaySyn = Twips::place(new QPlainTextEdit(this), "txtDisplaySyn", 6380, 880, 8760, 1180);
    txtDisplaySyn->setReadOnly(true);
    txtDisplaySyn->setFrameShape(QFrame::NoFrame);

    lvwSynonyms = Twips::place(new QTreeWidget(this), "lvwSynonyms", 6520, 3360, 8640, 2925);
    lvwSynonyms->setRootIsDecorated(false);
    lvwSynonyms->setHeaderLabels(
        { QStringLiteral("ID"), QStringLiteral("Synonyms"), QStringLiteral("Edit"), QStringLiteral("Delete") });
    // Only the synonym column and the two icon columns get fixed widths. The icon columns are the
    // targets `lvwSynonyms_MouseUp` tests by index 2 and 3.
    lvwSynonyms->setColumnWidth(1, Twips::toPixels(3000));
    lvwSynonyms->setColumnWidth(2, Twips::toPixels(450));
    lvwSynonyms->setColumnWidth(3, Twips::toPixels(450));

    chkCheckAll = Twips::place(new QCheckBox(this), "chkCheckAll", 6590, 2970, 200, 195);
    setBackground(chkCheckAll, QColor(192, 228, 254));

    txtAddSyn = Twips::place(new QLineEdit(this), "txtAddSyn", 10920, 7240, 3320, 320);
    txtAddSyn->setMaxLength(1000);
    txtAddSyn->setFrame(false);
    txtAddSyn->setFont(sansSerif(12));
    imgAddSyn = pictureButton(this, "imgAddSyn", QStringLiteral("Add Synonym/Option"), { 14280, 7160, 825, 480 });
    Label5 = label(this, "Label5", QStringLiteral("Adding..."), { 11280, 6960, 975, 255 });
    setBackground(Label5, QColor(233, 233, 233));
    Label5->hide();

    imgPrepare = pictureButton(this, "imgPrepare", QStringLiteral("Prepare for Spin"), { 180, 6480, 2025, 480 });
    Image1 = pictureButton(this, "Image1", QStringLiteral("Start Again with same article"), { 2280, 6480, 1575, 480 });
    imgReservedKeywords
        = pictureButton(this, "imgReservedKeywords", QStringLiteral("Reserved Keywords"), { 3930, 6480, 2250, 480 });
    imgReservedKeywords->hide(); // shown at the first pointer move over the window
    imgUseForAll = pictureButton(
        this, "imgUseForAll", QStringLiteral("Use option for all occurrences"), { 7440, 6480, 3600, 480 });
    imgClearAll = pictureButton(
        this, "imgClearAll", QStringLiteral("Clear option for multiple occurrences"), { 11130, 6480, 4080, 480 });
    imgSpin = pictureButton(this, "imgSpin", QStringLiteral("Spin the article"), { 12360, 8280, 2775, 630 });
    imgNewProject
        = pictureButton(this, "imgNewProject", QStringLiteral("Click to create new project"), { 240, 8400, 1605, 480 });
    imgOpenProject = pictureButton(
        this, "imgOpenProject", QStringLiteral("Click to open existing project"), { 1920, 8400, 1605, 480 });
    imgSaveProject
        = pictureButton(this, "imgSaveProject", QStringLiteral("Click to save project"), { 3600, 8400, 1605, 480 });

    frameSpin = Twips::place(new QFrame(this), "frameSpin", 6600, 7800, 8655, 375);
    opSelected = Twips::place(new QRadioButton(QStringLiteral("Use synonym/options for selections only"), frameSpin),
        "opSelected", 360, 0, 4335, 375);
    opAll = Twips::place(new QRadioButton(QStringLiteral("Use all synonym/options for non-selections also"), frameSpin),
        "opAll", 4320, 0, 4335, 375);
    // Exactly one of the two spin modes is always chosen, starting with selections only.
    opSelected->setChecked(true);

    const QString counterColour = QStringLiteral("color: rgb(90,94,118)");
    lblTotalWords = label(this, "lblTotalWords", QStringLiteral("Total Words: 0"), { 1680, 7200, 1695, 255 });
    lblWordDensity = label(this, "lblWordDensity", QString(), { 1800, 7560, 600, 255 });
    lblChange = label(this, "lblChange", QString(), { 2400, 7920, 600, 255 });
    // The three counters share one colour and a bold 9-point font; the radio buttons below get the
    // same colour in a regular font.
    for (QLabel* counter : { lblTotalWords, lblWordDensity, lblChange }) {
        counter->setStyleSheet(counterColour);
        counter->setFont(sansSerif(9, true));
    }
    for (QRadioButton* option : { opSelected, opAll }) {
        option->setStyleSheet(counterColour);
        option->setFont(sansSerif(9));
        fitTextToWidth(option);
    }

    ProgressBar1 = Twips::place(new QProgressBar(this), "ProgressBar1", 4080, 7320, 3495, 255);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(223,223,223); border: none }"
                                               "QProgressBar::chunk { background: rgb(246,173,94) }"));
    ProgressBar1->hide();
    Label4 = label(this, "Label4", QStringLiteral("Spinning in Progress..."), { 4080, 7620, 2295, 255 });
    Label4->hide();

    // Value holders that other windows read and write.
    lblTotalArticles
        = label(this, "lblTotalArticles", QStringLiteral("Total number of possible articles: "), { 0, 0, 0, 0 });
    Label1 = label(this, "Label1", QString(), { 0, 0, 0, 0 });
    Label2 = label(this, "Label2", QString(), { 0, 0, 0, 0 });
    Frame1 = Twips::place(new QFrame(this), "Frame1", 0, 0, 0, 0);
    opText = new QRadioButton(QStringLiteral("As Text Document"), Frame1);
    opWord = new QRadioButton(QStringLiteral("As Word Document"), Frame1);
    opRTF = new QRadioButton(QStringLiteral("As Rich Text Format"), Frame1);
    // These holders keep values for other windows and are never shown. The three format options
    // are children of `Frame1`, so hiding the frame hides them too.
    for (QWidget* holder : std::initializer_list<QWidget*> { lblTotalArticles, Label1, Label2, Frame1 })
        holder->hide();

    // Names for screen readers, where no tooltip gives one.
    const std::pair<QWidget*, QString> names[] = {
        { txtArticleTitleView, QStringLiteral("Article title") },
        { rtbArticleView, QStringLiteral("Article") },
        { txtDisplaySyn, QStringLiteral("Selected word") },
        { lvwSynonyms, QStringLiteral("Synonyms") },
        { chkCheckAll, QStringLiteral("Tick all synonyms") },
        { txtAddSyn, QStringLiteral("New synonym") },
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    // The title comes first, as it stands above the article.
    setTabOrder(txtArticleTitleView, rtbArticleView);

    // `true` means: while the button is disabled, a move over the background leaves its picture
    // alone, and while enabled it is reset only once it has been lit. `false` buttons are reset on
    // every such move.
    addRollover(imgPrepare, QStringLiteral("btn_prepare_for_spin"), true);
    addRollover(Image1, QStringLiteral("btn_start_again"), true);
    addRollover(imgUseForAll, QStringLiteral("btn_use_option"), true);
    addRollover(imgClearAll, QStringLiteral("btn_use_multiple"), true);
    addRollover(imgAddSyn, QStringLiteral("btn_add"), false);
    addRollover(imgSpin, QStringLiteral("btn_spin_article"), false);
    addRollover(imgReservedKeywords, QStringLiteral("btn_reserved_keyword"), false);
    addRollover(imgNewProject, QStringLiteral("btn_new_project"), false);
    addRollover(imgOpenProject, QStringLiteral("btn_open_project"), false);
    addRollover(imgSaveProject, QStringLiteral("btn_save_project"), false);
}

void frmSpinner::addRollover(PictureButton* button, const QString& name, bool restoreOnlyIfEnabled)
{
    // Picture file names come from the base name, e.g. "btn_add" gives "btn_add.bmp" and
    // "btn_add_rollover.bmp". `rolloverOf` later finds this entry by its button pointer.
    m_rollovers.append(
        { button, name + QStringLiteral(".bmp"), name + QStringLiteral("_rollover.bmp"), restoreOnlyIfEnabled });
    // `last()` is the entry just appended, so the button starts with its normal picture.
    button->setPicture(m_rollovers.last().normal);
    connect(button, &PictureButton::mouseMoved, this, [this, button] { light(button); });
}

namespace {

// A failure no handler deals with is logged and shown under the handler's name, as every
// other failure is, and the window goes on; it never leaves through Qt's signal dispatch.
template <typename Handler> auto guarded(const QString& source, Handler handler)
{
    // The returned lambda owns copies of `source` and `handler`, so it stays valid for as long as
    // the connection lives. Whatever arguments the signal passes are forwarded to `handler`.
    return [source, handler](auto&&... args) { atErrorBoundary(source, [&] { handler(args...); }); };
}

} // namespace

void frmSpinner::connectEvents()
{
    // The error source name comes from the button's object name, e.g. "imgSpin" gives
    // "imgSpin_Click".
    auto click = [this](PictureButton* button, void (frmSpinner::*handler)()) {
        connect(button, &PictureButton::clicked, this,
            guarded(button->objectName() + QStringLiteral("_Click"), [this, handler] { (this->*handler)(); }));
    };
    click(imgPrepare, &frmSpinner::imgPrepare_Click);
    click(Image1, &frmSpinner::Image1_Click);
    click(imgReservedKeywords, &frmSpinner::imgReservedKeywords_Click);
    click(imgUseForAll, &frmSpinner::imgUseForAll_Click);
    click(imgClearAll, &frmSpinner::imgClearAll_Click);
    click(imgSpin, &frmSpinner::imgSpin_Click);
    click(imgAddSyn, &frmSpinner::imgAddSyn_Click);
    // The project buttons have no handler here; their clicks are re-emitted as this window's
    // signals for the main window to act on.
    connect(imgNewProject, &PictureButton::clicked, this, &frmSpinner::newProjectRequested);
    connect(imgOpenProject, &PictureButton::clicked, this, &frmSpinner::openProjectRequested);
    connect(imgSaveProject, &PictureButton::clicked, this, &frmSpinner::saveProjectRequested);
    // The signal's tick state is dropped; `chkCheckAll_Click` reads `isChecked()` itself.
    connect(chkCheckAll, &QCheckBox::clicked, this,
        guarded(QStringLiteral("chkCheckAll_Click"), [this](bool) { chkCheckAll_Click(); }));

    connect(rtbArticle, &RichTextBox::changed, this,
        guarded(QStringLiteral("rtbArticle_Change"), [this] { rtbArticle_Change(); }));
    connect(rtbArticleView, &RichTextView::keyReleased, this,
        guarded(QStringLiteral("rtbArticle_KeyUp"), [this](int key) { rtbArticle_KeyUp(key); }));
    connect(rtbArticleView, &RichTextView::mousePressed, this,
        guarded(QStringLiteral("rtbArticle_MouseDown"),
            [this](Qt::MouseButton button, int c) { rtbArticle_MouseDown(button, c); }));
    connect(rtbArticleView, &RichTextView::mouseReleased, this,
        guarded(QStringLiteral("rtbArticle_MouseUp"),
            [this](Qt::MouseButton button, int c) { rtbArticle_MouseUp(button, c); }));

    // `itemChanged` also fires when code sets a row's text, icons or data. Only a tick change in
    // column 0 made outside `m_codeTicks` reaches `lvwSynonyms_ItemCheck`.
    connect(lvwSynonyms, &QTreeWidget::itemChanged, this,
        guarded(QStringLiteral("lvwSynonyms_ItemCheck"), [this](QTreeWidgetItem* row, int column) {
            if (!m_codeTicks && column == 0)
                lvwSynonyms_ItemCheck(row);
        }));
    // The Reserved Keywords button shows at the first pointer move over the window, and as
    // soon as the keyboard's focus comes into it, so that Tab reaches the button too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // `isAncestorOf` is true for any widget nested in this window, however deep, so focus
        // landing on any control shows the button.
        if (now && isAncestorOf(now))
            imgReservedKeywords->show();
    });
    // The list's own click signal answers the left button only.
    lvwSynonyms->viewport()->installEventFilter(this);
}

bool frmSpinner::eventFilter(QObject* watched, QEvent* event)
{
    // Only releases on the list's viewport are handled, so the point is already in viewport
    // coordinates, as `itemAt` and `columnAt` expect. The guarded lambda is called at once.
    if (watched == lvwSynonyms->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        guarded(QStringLiteral("lvwSynonyms_MouseUp"), [this, point] { lvwSynonyms_MouseUp(point); })();
    }
    // The event is never consumed, so the list still gets the release for its own selection and
    // tick handling.
    return QWidget::eventFilter(watched, event);
}

void frmSpinner::lvwSynonyms_MouseUp(const QPoint& point)
{
    // A release over empty space below the rows does nothing.
    QTreeWidgetItem* row = lvwSynonyms->itemAt(point);
    if (!row)
        return;
    // Column 2 is Edit and column 3 is Delete. A release on the ID or synonym column is left to
    // the list's own handling.
    const int column = lvwSynonyms->columnAt(point.x());
    if (column == 2)
        lvwSynonyms_EditClick(row);
    else if (column == 3)
        lvwSynonyms_DeleteClick(row);
}

bool frmSpinner::event(QEvent* event)
{
    // Runs on both the first show and every later activation, so returning from another window
    // re-applies the enabled state from the lock.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmSpinner::Form_Activate()
{
    // A locked article counts as prepared. Unlike `setPreparedButtons`, this leaves Prepare and
    // its picture untouched.
    const bool prepared = rtbArticle->locked();
    for (QWidget* control :
        std::initializer_list<QWidget*> { imgSpin, imgUseForAll, imgClearAll, txtAddSyn, imgAddSyn })
        control->setEnabled(prepared);
}

void frmSpinner::setPreparedButtons(bool prepared)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { imgAddSyn, txtAddSyn, imgClearAll, imgUseForAll, imgSpin })
        control->setEnabled(prepared);
    // Prepare is the reverse of the option controls: usable only while the article is not
    // prepared.
    imgPrepare->setEnabled(!prepared);
    // Prepared, the disabled button keeps its lit look.
    const RolloverButton& prepare = rolloverOf(imgPrepare);
    imgPrepare->setPicture(prepared ? prepare.rollover : prepare.normal);
}

const frmSpinner::RolloverButton& frmSpinner::rolloverOf(const PictureButton* button) const
{
    // Linear search by pointer. Every button passed here must have been registered through
    // `addRollover`.
    return *std::find_if(m_rollovers.begin(), m_rollovers.end(),
        [button](const RolloverButton& entry) { return entry.button == button; });
}

void frmSpinner::cmdHighlight_Click()
{
    // A scan that cannot read the dictionary ends where it got to, without a message.
    continueAfterFailure([this] { HighlightScan::run(*rtbArticle, colBuffer, colWrdsinBlue); });
}

qint32 frmSpinner::storedEntries() const
{
    // One less than the length of the store's index list, never below zero. For example, a list of
    // 4 gives 3 and a list of 0 or 1 gives 0.
    return qint32(std::max<qsizetype>(0, modSynonyms::GetIndexList(modSynonyms::storePath()).size() - 1));
}

void frmSpinner::imgPrepare_Click()
{
    // Recounted before the empty-article check, so it reflects the store even when Prepare does
    // nothing else.
    iCountPink = storedEntries();
    if (rtbArticle->text().isEmpty())
        return;
    // Set before the scan recolours the article, so `rtbArticle_Change` does not repaint the
    // changed characters in the typed colour. It stays set until Start Again clears it.
    blnArticleChange = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor when the function returns, including when a step below throws.
    const auto busy = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    cmdHighlight_Click();
    Image1->setEnabled(true);
    setPreparedButtons(true);

    // The purple count drives the change percentage. Counting also leaves the last whole word
    // selected.
    showChangePercentage(countPurpleWords());
}

// The words shown purple, each a whole word of one colour; the last whole word stays selected.
qint64 frmSpinner::countPurpleWords()
{
    const QString text = rtbArticle->text();
    // Bounds-checked, so positions -1 and `text.size()` count as non-word and a match at either
    // end of the text is still whole.
    auto isWordAt = [&](qsizetype i) { return i >= 0 && i < text.size() && RichTextBox::isWordCharacter(text.at(i)); };
    qint64 purple = 0;
    qsizetype lastStart = -1;
    qsizetype lastLength = 0;
    // Compiled once and reused on every call.
    static const QRegularExpression word(QStringLiteral("[\\w]+"));
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        // A `\w` run bordered by a character that `RichTextBox::isWordCharacter` accepts is part
        // of a longer word, so it is not counted and not selected.
        if (isWordAt(start - 1) || isWordAt(end))
            continue;
        lastStart = start;
        lastLength = end - start;
        bool allPurple = true;
        // Stops at the first character whose colour is not purple. For example, "fox" with only
        // "fo" purple is not counted.
        for (qsizetype i = start; i < end && allPurple; ++i)
            allPurple = rtbArticle->format(int(i)).color == SpinnerColors::purple;
        // Adds 1 for an all-purple word and 0 otherwise.
        purple += allPurple;
    }
    // No whole word at all (empty or punctuation-only text) leaves the selection as it was.
    if (lastStart >= 0)
        rtbArticle->select(int(lastStart), int(lastLength));
    return purple;
}

void frmSpinner::Image1_Click()
{
    // From here on, edits count as typing again, so `rtbArticle_Change` recolours and recounts.
    blnArticleChange = false;
    rtbArticle->setLocked(false);
    lvwSynonyms->clear();
    // Every chosen option is dropped, and so is the list of blue occurrences. The article is
    // unlocked for editing.
    modSynonyms::ClearReplacements(modSynonyms::storePath());
    colWrdsinBlue.clear();
    // Start Again shows its lit picture while disabled. `mouseMoveEvent` leaves it that way,
    // because it skips disabled buttons marked `restoreOnlyIfEnabled`.
    Image1->setPicture(rolloverOf(Image1).rollover);
    Image1->setEnabled(false);
    setPreparedButtons(false);
}

void frmSpinner::imgReservedKeywords_Click()
{
    frmReserved dialog(strReserved, this);
    // `exec` is modal. Only an accepted dialog replaces the keywords; cancelling keeps the old
    // string.
    if (dialog.exec() == QDialog::Accepted)
        strReserved = dialog.reserved();
}

bool frmSpinner::IsReservedKeyword(const QString& text) const
{
    // The comma-separated string is parsed again on every call, so a change to `strReserved`
    // applies at once.
    return ReservedKeywords(strReserved).contains(text);
}

void frmSpinner::showChangePercentage(qint64 purple)
{
    // The total is read back from `lblTotalWords`'s text, the count that `rtbArticle_Change` last
    // wrote. When `percentage` gives no value, the label keeps its previous text.
    if (const auto shown = ArticleMeasures::percentage(purple, ArticleMeasures::shownTotal(lblTotalWords->text())))
        lblChange->setText(*shown);
}

void frmSpinner::rtbArticle_Change()
{
    // Changes the program makes itself, such as colouring while prepared, must not be repainted as
    // typing.
    if (blnArticleChange)
        return;
    const int caret = rtbArticle->selStart();
    // At caret 0 nothing precedes the caret, so nothing is recoloured. Otherwise the character
    // just before it, taken as the one just typed, also loses any underline.
    if (caret > 0) {
        // What the user types shows in its own colour.
        rtbArticle->setColor(caret - 1, 1, SpinnerColors::typed);
        rtbArticle->setUnderline(caret - 1, 1, false);
    }
    // Recounted after every user edit; `showChangePercentage` later reads this number back from
    // the label text.
    lblTotalWords->setText(QStringLiteral("Total Words: %1").arg(ArticleMeasures::wordCount(rtbArticle->text())));
}

void frmSpinner::rtbArticle_KeyUp(int key)
{
    // Typing Enter already leaves the caret after the new line break; only the read-only
    // article moves it on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && rtbArticle->locked())
        rtbArticle->setSelStart(rtbArticle->selStart() + 2);
    // In the prepared article Space picks the word at the caret, as a click on it does.
    if (key == Qt::Key_Space && rtbArticle->locked()) {
        // The selection is collapsed to the caret first, so the simulated left click acts on a
        // single position, not on a selection.
        const int caret = rtbArticle->selStart();
        rtbArticle->select(caret, 0);
        rtbArticle_MouseDown(Qt::LeftButton, caret);
    }
}

int frmSpinner::GetVerticalScrollPos() const
{
    // Lets other windows save the article's scroll position and put it back.
    return rtbArticleView->verticalScrollPosition();
}

void frmSpinner::SetVerticalScrollPos(int position)
{
    rtbArticleView->setVerticalScrollPosition(position);
}

void frmSpinner::FillSynonymView(const QString& word)
{
    // Rows are appended to what the list already holds; the list is not cleared here.
    const QStringList synonyms = SynonymList::synonymsOf(word);
    // Loaded once per fill, not once per row.
    const QIcon edit = listIcon(QStringLiteral("icoEdit.bmp"), QStyle::SP_FileDialogDetailedView, style());
    const QIcon remove = listIcon(QStringLiteral("icoDelete.bmp"), QStyle::SP_DialogDiscardButton, style());
    // Setting the texts, icons and ticks below all raise `itemChanged`. The flag keeps them from
    // running `lvwSynonyms_ItemCheck`.
    m_codeTicks = true;
    for (int k = 1; k <= synonyms.size(); ++k) {
        auto* row = new QTreeWidgetItem(lvwSynonyms);
        // The ID column numbers the new synonyms from 1.
        row->setText(0, QString::number(k));
        // The key uses the list's row count after this row is added. So into an empty list the
        // synonyms of "fast" get "fast__1", "fast__2", …, but with two rows already there the
        // first new row gets "fast__3" while its ID shows 1.
        row->setData(0, Qt::UserRole, word + QStringLiteral("__") + QString::number(lvwSynonyms->topLevelItemCount()));
        row->setText(1, synonyms.at(k - 1));
        row->setIcon(2, edit);
        row->setData(2, Qt::UserRole, QStringLiteral("icoEdit"));
        row->setToolTip(2, QStringLiteral("Edit"));
        row->setIcon(3, remove);
        row->setData(3, Qt::UserRole, QStringLiteral("icoDelete"));
        row->setToolTip(3, QStringLiteral("Delete"));
        // Setting the check state last gives the row its tick box, unticked.
        row->setCheckState(0, Qt::Unchecked);
    }
    m_codeTicks = false;
}

void frmSpinner::setRowTicked(QTreeWidgetItem* row, bool ticked)
{
    // The flag is checked by the `itemChanged` connection, so this tick change does not run
    // `lvwSynonyms_ItemCheck`. Callers that want the handler run it explicitly.
    m_codeTicks = true;
    row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    m_codeTicks = false;
}

void frmSpinner::light(PictureButton* button)
{
    // A disabled Prepare keeps the look `setPreparedButtons` gave it.
    if (button == imgPrepare && !imgPrepare->isEnabled())
        return;
    // Only the project buttons are reset here when another button lights. Any other lit button
    // keeps its rollover until the pointer moves over the background.
    for (RolloverButton& entry : m_rollovers) {
        if (entry.button == button) {
            entry.button->setPicture(entry.rollover);
            // Marks the button so a `restoreOnlyIfEnabled` button is reset on the next background
            // move.
            entry.lit = true;
        } else if (entry.button == imgNewProject || entry.button == imgOpenProject || entry.button == imgSaveProject) {
            entry.button->setPicture(entry.normal);
        }
    }
}

void frmSpinner::mouseMoveEvent(QMouseEvent* event)
{
    // Over the background every lit button goes back to normal, except a disabled Prepare or
    // Start Again, which keeps the look its state gave it.
    for (RolloverButton& entry : m_rollovers) {
        // The `lit` flag is left as it is, so the button is reset once it is enabled again.
        if (entry.restoreOnlyIfEnabled && !entry.button->isEnabled())
            continue;
        // A `restoreOnlyIfEnabled` button that was never lit keeps its current picture, such as
        // the lit look Start Again was given. Every other button is reset unconditionally.
        if (entry.lit || !entry.restoreOnlyIfEnabled)
            entry.button->setPicture(entry.normal);
        entry.lit = false;
    }
    // The Reserved Keywords button stays shown from the first background move on.
    imgReservedKeywords->show();
    QWidget::mouseMoveEvent(event);
}

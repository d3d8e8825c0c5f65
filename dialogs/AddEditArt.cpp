/*
 * Lays out the article editor as four picture tabs over a stacked widget of pages. Every text box
 * is registered with a pointer to its Article field, so setArticle and imgDone_Click move text in
 * both directions through the same list. Three length counters refresh whenever their boxes
 * change. Done gathers the boxes into m_record, asks ArticleRules for a refusal, stores the
 * record, then refreshes and selects it in the submitter. Showing and activating the window both
 * call Form_Activate, which can switch to the body page.
 */
#include "dialogs/AddEditArt.h"

#include "dialogs/ArticleRules.h"
#include "dialogs/SubmitterDialogHost.h"
#include "dialogs/TextBox.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "store/Class1.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// Labels run from 150 to 2450 twips and boxes from 2500 to 8800, so the two columns never overlap.
constexpr int labelLeft = 150;
constexpr int labelWidth = 2300;
constexpr int boxLeft = 2500;
constexpr int boxWidth = 6300;
constexpr int tabTop = 700;
constexpr int tabRaise = 100; // the chosen tab stands this much higher than the others

// The boxes are only ever line boxes or multi-line boxes, since lineBox and multiLineBox are the
// only places that add them; anything that is not a QLineEdit is cast to a multi-line box without
// a check.
QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return static_cast<Dialogs::MultiLineTextBox*>(box)->text();
}

void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else
        static_cast<Dialogs::MultiLineTextBox*>(box)->setText(text);
}

QLabel* note(QWidget* page, const char* name, int top)
{
    return Twips::place(
        new QLabel(QStringLiteral("Note:Max length is 60,000 characters."), page), name, labelLeft, top, 5000, 240);
}

} // namespace

AddEditArt::AddEditArt(Dialogs::SubmitterDialogHost& submitter, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(9375), Twips::toPixels(7530));
    setTitleStrip(QStringLiteral("")); // its title is the picture the opener puts on the strip
    Image5 = Twips::place(new PictureButton(this), "Image5", 150, 90, 3000, 480);
    Image5->setCursor(Qt::ArrowCursor);

    // The tabs are 2115 wide with 45 between them (150 + 2115 + 45 = 2310). They all start at
    // tabTop here, and showTab later lowers the three that are not chosen.
    imgGeneral = Twips::place(new PictureButton(this), "imgGeneral", 150, tabTop, 2115, 585);
    imgResources = Twips::place(new PictureButton(this), "imgResources", 2310, tabTop, 2115, 585);
    imgBody = Twips::place(new PictureButton(this), "imgBody", 4470, tabTop, 2115, 585);
    imgHTMLBody = Twips::place(new PictureButton(this), "imgHTMLBody", 6630, tabTop, 2115, 585);
    connect(imgGeneral, &PictureButton::clicked, this, &AddEditArt::imgGeneral_Click);
    connect(imgResources, &PictureButton::clicked, this, &AddEditArt::imgResources_Click);
    connect(imgBody, &PictureButton::clicked, this, &AddEditArt::imgBody_Click);
    connect(imgHTMLBody, &PictureButton::clicked, this, &AddEditArt::imgHTMLBody_Click);
    // Pages are added in the order General, Resources, Body, HTML body, so page indices 0 to 3
    // match the tab arrays in showTab.
    SSTab1 = Twips::place(new QStackedWidget(this), "SSTab1", 150, 1400, 9075, 5300);

    QWidget* general = addPage();
    // Title, subtitle and category take up to 200 characters; the two author names take 100.
    txtTitle
        = lineBox(general, "txtTitle", QStringLiteral("Article Title"), 100, 200, &Store::Article::strArticleTitle);
    txtSubTtl
        = lineBox(general, "txtSubTtl", QStringLiteral("Article Subtitle"), 520, 200, &Store::Article::strArtSubTitle);
    txtCategory
        = lineBox(general, "txtCategory", QStringLiteral("Category"), 940, 200, &Store::Article::strArticleCategory);
    txtFname = lineBox(
        general, "txtFname", QStringLiteral("Author's First Name"), 1360, 100, &Store::Article::strAuthorFname);
    txtLname = lineBox(general, "txtLname", QStringLiteral("Last Name"), 1780, 100, &Store::Article::strAuthorLname);
    txtEmail = lineBox(general, "txtEmail", QStringLiteral("Email"), 2200, 200, &Store::Article::strEmail);
    txtArtUrl = lineBox(general, "txtArtUrl", QStringLiteral("Article URL"), 2620, 200, &Store::Article::strArtUrl);
    txtArtEmail
        = lineBox(general, "txtArtEmail", QStringLiteral("Article Email"), 3040, 200, &Store::Article::strArtEmail);
    // The 450 here must agree with the 450 the bio counter below shows as its limit.
    txtBioInfo
        = multiLineBox(general, "txtBioInfo", QStringLiteral("Bio info"), 3460, 1200, 450, &Store::Article::strBioInfo);
    lblCount = Twips::place(new QLabel(general), "lblCount", boxLeft, 4700, 3000, 240);
    // Tab order on the General page runs down the boxes from the title to the bio.
    setTabOrder(txtTitle, txtSubTtl);
    for (auto [from, to] :
        { std::pair<QWidget*, QWidget*> { txtSubTtl, txtCategory }, { txtCategory, txtFname }, { txtFname, txtLname },
            { txtLname, txtEmail }, { txtEmail, txtArtUrl }, { txtArtUrl, txtArtEmail }, { txtArtEmail, txtBioInfo } })
        setTabOrder(from, to);

    QWidget* resources = addPage();
    // The 250 here must agree with the resource counter's 250.
    txtResourceBox = multiLineBox(
        resources, "txtResourceBox", QStringLiteral("Resource Box"), 100, 900, 250, &Store::Article::strResourceInfo);
    lblCountRes = Twips::place(new QLabel(resources), "lblCountRes", labelLeft, 400, labelWidth, 240);
    // Without autoFillBackground the label would not paint the Window colour set in its palette.
    lblCountRes->setAutoFillBackground(true);
    QPalette counterBackground = lblCountRes->palette();
    counterBackground.setColor(QPalette::Window, QColor(222, 236, 247));
    lblCountRes->setPalette(counterBackground);
    txtResHtml = multiLineBox(
        resources, "txtResHtml", QStringLiteral("Resource HTML ver"), 1100, 900, 250, &Store::Article::strResourceHtml);
    txtKeyword = lineBox(resources, "txtKeyword", QStringLiteral("Keywords"), 2100, 500, &Store::Article::strKeywords);
    txtDesc = multiLineBox(
        resources, "txtDesc", QStringLiteral("Description"), 2500, 1100, 500, &Store::Article::strDescription);
    txtDescHtml = multiLineBox(resources, "txtDescHtml", QStringLiteral("Description HTML ver"), 3700, 1100, 500,
        &Store::Article::strDescHtml);

    QWidget* body = addPage();
    lblCountBody = Twips::place(new QLabel(body), "lblCountBody", boxLeft, 100, 4000, 240);
    txtArtBody = multiLineBox(
        body, "txtArtBody", QStringLiteral("Article body"), 400, 4300, 60000, &Store::Article::strArtBody);
    note(body, "Label17", 4800);

    QWidget* htmlBody = addPage();
    txtArtBody2 = multiLineBox(htmlBody, "txtArtBody2", QStringLiteral("Article HTML body"), 400, 4300, 60000,
        &Store::Article::strArtHtmlBody);
    note(htmlBody, "lblNoteHtml", 4800);

    // One lambda refreshes all three counters whenever any of the three boxes changes; calling it
    // once here shows the counts of the empty boxes from the start.
    const auto count = [this] {
        lblCount->setText(Dialogs::ArticleRules::lengthCounter(txtBioInfo->text(), 450));
        lblCountRes->setText(Dialogs::ArticleRules::lengthCounter(txtResourceBox->text(), 250));
        lblCountBody->setText(Dialogs::ArticleRules::bodyCounter(txtArtBody->text()));
    };
    for (Dialogs::MultiLineTextBox* counted : { txtBioInfo, txtResourceBox, txtArtBody })
        connect(counted, &QPlainTextEdit::textChanged, this, count);
    count();

    imgDone = m_buttons.addDone(3500, 6900);
    imgCancel = m_buttons.addCancel(4700, 6900);
    imgClose = m_buttons.addClose(8930);
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgCancel, [this] { imgCancel_Click(); });
    m_buttons.onClick(imgClose, [this] { imgCancel_Click(); });

    // Starting on the General page also puts every tab picture and position in place.
    imgGeneral_Click();
}

QWidget* AddEditArt::addPage()
{
    // Each page's index in the stack is its position in the order of addPage calls.
    auto* page = new QWidget(SSTab1);
    SSTab1->addWidget(page);
    return page;
}

QLineEdit* AddEditArt::lineBox(
    QWidget* page, const char* name, const QString& label, int top, int maxLength, QString Store::Article::*field)
{
    Twips::place(new QLabel(label, page), labelLeft, top, labelWidth, 300);
    auto* box = Twips::place(new QLineEdit(page), name, boxLeft, top, boxWidth, 300);
    box->setFrame(false);
    box->setMaxLength(maxLength);
    // Each registered pair links a box to its record field, used by setArticle and imgDone_Click.
    m_boxes.append({ box, field });
    return box;
}

Dialogs::MultiLineTextBox* AddEditArt::multiLineBox(QWidget* page, const char* name, const QString& label, int top,
    int height, int maxLength, QString Store::Article::*field)
{
    Twips::place(new QLabel(label, page), labelLeft, top, labelWidth, 300);
    // Only the two bodies, at 60000, go past 500. The description, at exactly 500, keeps the
    // narrow layout because the test is strict.
    const bool wide = maxLength > 500; // the two bodies fill their page
    auto* box = wide ? Twips::place(new Dialogs::MultiLineTextBox(page), name, labelLeft, top, 8700, height)
                     : Twips::place(new Dialogs::MultiLineTextBox(page), name, boxLeft, top, boxWidth, height);
    box->setMaxLength(maxLength);
    m_boxes.append({ box, field });
    return box;
}

void AddEditArt::setArticle(const Store::Article& article)
{
    // Each box receives its field's text through the member pointer.
    for (const Box& box : m_boxes)
        setBoxText(box.widget, article.*box.field);
}

void AddEditArt::showTab(int page)
{
    static const char* const normal[] = { "general_info_normal.bmp", "article_resources_button.bmp",
        "article_body_button.bmp", "article_html_body_button.bmp" };
    static const char* const chosen[] = { "general_info_rollover.bmp", "article_resources_rollover.bmp",
        "article_body_rollover.bmp", "article_html_body_button_rollover.bmp" };
    PictureButton* const tabs[] = { imgGeneral, imgResources, imgBody, imgHTMLBody };
    // The chosen tab gets its rollover picture at tabTop; each other tab gets its normal picture
    // 100 twips lower.
    for (int i = 0; i < 4; ++i) {
        tabs[i]->setPicture(QString::fromLatin1(i == page ? chosen[i] : normal[i]));
        // The tab's current x is converted back to twips, so only its height on the window
        // changes.
        const int left = Twips::fromPixels(tabs[i]->x());
        Twips::place(tabs[i], left, i == page ? tabTop : tabTop + tabRaise, 2115, 585);
    }
    SSTab1->setCurrentIndex(page);
}

void AddEditArt::imgGeneral_Click()
{
    showTab(0);
}

void AddEditArt::imgResources_Click()
{
    showTab(1);
    // The Resources page's tab order is set again each time its tab is clicked.
    setTabOrder(txtResourceBox, txtResHtml);
    setTabOrder(txtResHtml, txtKeyword);
    setTabOrder(txtKeyword, txtDesc);
    setTabOrder(txtDesc, txtDescHtml);
}

void AddEditArt::imgBody_Click()
{
    showTab(2);
}

void AddEditArt::imgHTMLBody_Click()
{
    showTab(3);
}

void AddEditArt::Form_Activate()
{
    // This runs on every show and every activation, so while the flag is set, coming back to the
    // editor from another window returns it to the body page.
    if (blnShowAddForm)
        imgBody_Click();
}

bool AddEditArt::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return PopupDialog::event(event);
}

void AddEditArt::showEvent(QShowEvent* event)
{
    PopupDialog::showEvent(event);
    Form_Activate();
}

void AddEditArt::imgDone_Click()
{
    m_record.Article_Id = articleId;
    // Every box is read back into m_record through the same member pointers setArticle uses.
    for (const Box& box : m_boxes)
        m_record.*box.field = boxText(box.widget);

    // articleId is passed in so that the edited article's own title does not count as a duplicate.
    const QString refused = Dialogs::ArticleRules::refusal(m_record, articleId, m_submitter.articles());
    if (!refused.isEmpty()) {
        Messages::showOk(refused);
        Form_Activate(); // the editor is active again once the box has closed
        return;
    }
    // A failed save keeps the editor open with everything typed, so the article is not lost.
    Store::ArticleId saved;
    if (!Dialogs::storingStep(QStringLiteral("The article"), QStringLiteral("AddEditArt Save_Article"),
            [this, &saved] { saved = Class1().Save_Article(m_record); }))
        return;
    // The results of these follow-up steps are ignored: the article is already stored, so the
    // editor closes whatever they report.
    Dialogs::reportedStep(QStringLiteral("AddEditArt FillArticleCombo"), [this] { m_submitter.FillArticleCombo(); });
    // The article is selected after the selector is refilled, so the list holds it.
    m_submitter.selectArticle(saved);
    Dialogs::reportedStep(QStringLiteral("AddEditArt Combo1_Click"), [this] { m_submitter.Combo1_Click(); });
    closeEditor(true);
}

void AddEditArt::imgCancel_Click()
{
    closeEditor(false);
}

void AddEditArt::reject()
{
    // Escape, and any other route to reject, goes through Cancel, so the windows are re-enabled
    // and the main window restored.
    imgCancel_Click();
}

void AddEditArt::closeEditor(bool stored)
{
    m_submitter.enableWindows();
    // The base reject is called directly, because this class's reject would lead back into
    // imgCancel_Click.
    stored ? accept() : PopupDialog::reject();
    m_submitter.restoreMainWindow();
}

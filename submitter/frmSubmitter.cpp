/*
 * Builds the submitter window from widgets placed at fixed twip positions, wires their signals,
 * and shows the directory list from `m_rows` through a DirectoryListModel. Form filling, meaning
 * the SubmissionHistory and FormFilling pair tied to `m_fillTarget`, is built with the window, but
 * it gets its page only when `startBrowser` runs, and that happens on the first call to
 * `browser()`. `Form_Load` sorts the rows, stores kept successes, fills the article selector and
 * the list, and starts the five-second store timer. Picture buttons swap between normal and
 * rollover pictures through `m_buttons`, and sortable header pictures are kept by name in
 * `m_headers`.
 */
#include "submitter/frmSubmitter.h"

#include "autofill/FillFlavour.h"
#include "autofill/FormFilling.h"
#include "autofill/LivePage.h"
#include "autofill/SiteRenames.h"
#include "autofill/SubmissionHistory.h"
#include "platform/BusyCursor.h"
#include "platform/Failure.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgressBarColors.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "platform/WindowFocus.h"
#include "platform/WindowTitles.h"
#include "store/Shared.h"
#include "submitter/ArticleSelector.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/DirectoryListRules.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>

#include <cmath>
#include <limits>

namespace {

// Without auto-fill the palette's Window colour is not painted, and a QLabel or QFrame would keep
// showing what lies beneath it.
void setBackground(QWidget* widget, QColor color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Takes a twip rectangle and hands its left, top, width and height to `Twips::place`.
QLabel* label(QWidget* parent, const char* name, QRect twips)
{
    return Twips::place(new QLabel(parent), name, twips.x(), twips.y(), twips.width(), twips.height());
}

QFrame* splitterBar(QWidget* parent, const char* name, int top)
{
    // Each splitter bar spans the list's full width of 15180 twips from the left edge at 75, and
    // is 50 twips high.
    auto* bar = Twips::place(new QFrame(parent), name, 75, top, 15180, 50);
    bar->setFrameShape(QFrame::NoFrame);
    return bar;
}

} // namespace

frmSubmitter::frmSubmitter(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(WindowTitles::popup());
    // The window is fixed at 15360 × 9060 twips, so all the child positions given in twips stay
    // valid.
    setFixedSize(Twips::toPixels(15360), Twips::toPixels(9060));
    setMouseTracking(true);
    setBackground(this, QColor(222, 226, 236));
    layOutCommandRow();
    layOutList();
    layOutBrowserToolbar();
    layOutBrowserAndStatus();
    // The events are connected last because `connectEvents` reads every button, timer and the
    // filling object that the layout steps create.
    connectEvents();
}

frmSubmitter::~frmSubmitter()
{
    // The controls go first: one that loses the focus as it goes (the selector) runs a handler
    // that still reads the list. A watched control that goes under the pointer still sends events
    // as it goes, and those must not reach the handlers that read controls already deleted.
    m_destroying = true;
    // The automatic run is ended while the controls it may refer to still exist.
    endAutomaticRun(); // the pointer the run set goes with it
    // Only direct children are deleted here, while the members are still intact; grandchildren go
    // with their parents.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

PictureButton* frmSubmitter::addButton(QWidget* parent, const char* name, const QString& tooltip, QRect place,
    const QString& normal, const QString& rollover)
{
    auto* button = Twips::place(new PictureButton(parent), name, place.x(), place.y(), place.width(), place.height());
    button->setToolTip(tooltip);
    button->setPicture(normal);
    // Recording the button with both of its pictures lets `rollOver` and `resetRollovers` swap
    // between them later.
    m_buttons.append(Rollover { button, normal, rollover });
    return button;
}

PictureButton* frmSubmitter::addHeaderPicture(
    const DirectoryListRules::HeaderPicture& header, const char* name, bool sorted)
{
    // Every header picture sits at top 1215 with a height of 465 twips; only its left edge and
    // width come from the rules table.
    auto* picture = Twips::place(new PictureButton(this), name, header.left, 1215, header.width, 465);
    picture->setText(QString::fromUtf8(header.caption)); // a sorted picture adds its arrow (showSortOrder)
    picture->setAlignment(Qt::AlignCenter);
    // The captions read at the size of the program's other texts; a caption wider than its
    // column goes onto two lines rather than into a smaller font.
    picture->setWordWrap(true);
    // Sorted pictures are drawn orange, and normal ones in the same blue-grey as the header strip
    // behind them.
    picture->setStyleSheet(
        QStringLiteral("background: %1; color: white; font: bold 9pt \"Verdana\"; border-right: 1px solid white")
            .arg(sorted ? QStringLiteral("rgb(226,163,32)") : QStringLiteral("rgb(90,94,118)")));
    // A picture with no sort key gets an arrow cursor and no focus, and no click is connected for
    // it.
    if (header.sortKey < 0) {
        picture->setCursor(Qt::ArrowCursor);
        picture->setFocusPolicy(Qt::NoFocus);
    } else
        connect(
            picture, &PictureButton::clicked, this, [this, header, sorted] { headerPicture_Click(header, sorted); });
    // Pictures are looked up by name, so each sortable column has two entries, its normal and its
    // sorted picture.
    m_headers.insert(QString::fromUtf8(name), picture);
    return picture;
}

PictureButton* frmSubmitter::headerPicture(const QString& name) const
{
    return m_headers.value(name);
}

void frmSubmitter::layOutCommandRow()
{
    // A list of the stored titles: typing searches them, and what the selector shows is
    // always a stored article or nothing.
    Combo1 = Twips::place(new QComboBox(this), "Combo1", 240, 720, 3495, 315);

    const auto command
        = [this](const char* name, const char* tooltip, int left, int width, const char* normal, const char* rollover) {
              // All command buttons share top 600 and height 480; only the left edge and width
              // differ.
              return addButton(this, name, QString::fromUtf8(tooltip), QRect(left, 600, width, 480),
                  QString::fromUtf8(normal), QString::fromUtf8(rollover));
          };
    imgAddArticle
        = command("imgAddArticle", "Add Article", 4045, 795, "btn_add_article.bmp", "btn_add_article_rollover.bmp");
    imgDeleteArt = command(
        "imgDeleteArt", "Delete Article", 4955, 1050, "btn_delete_article.bmp", "btn_delete_article_rollover.bmp");
    imgEditArt
        = command("imgEditArt", "Edit Article", 6105, 810, "btn_edit_article.bmp", "btn_edit_article_rollover.bmp");
    imgSuggest = command("imgSuggest", "Suggest Directory", 7310, 1155, "btn_suggest.bmp", "btn_suggest_rollover.bmp");
    imgSearch
        = command("imgSearch", "Search Directory", 8560, 1080, "btn_search_small.bmp", "btn_search_small_rollover.bmp");
    imgUpdateDB = command("imgUpdateDB", "Update Database", 9735, 1095, "btn_update.bmp", "btn_update_rollover.bmp");
    imgAccInfo = command("imgAccInfo", "Account Info", 10920, 1110, "btn_sign_up.bmp", "btn_sign_up_rollover.bmp");
    imgAutoSubmit
        = command("imgAutoSubmit", "Auto Submit", 12380, 1530, "btn_auto_submit.bmp", "btn_auto_submit_rollover.bmp");
    imgSchedule = command("imgSchedule", "Schedule", 13980, 1185, "btn_schedule.bmp", "btn_schedule_rollover.bmp");
}

void frmSubmitter::layOutList()
{
    Image16 = label(this, "Image16", QRect(75, 1230, 15180, 465));
    setBackground(Image16, QColor(90, 94, 118));
    for (const DirectoryListRules::HeaderPicture& header : DirectoryListRules::headerPictures()) {
        addHeaderPicture(header, header.normal, false);
        if (header.sorted)
            addHeaderPicture(header, header.sorted, true)->hide();
    }
    // The favourite column's sorted picture: hidden, and nothing shows it.
    addHeaderPicture(DirectoryListRules::headerPictures().at(10), "imgFavClk", true)->hide();

    ListView1 = Twips::place(new QTableView(this), "ListView1", 75, 1660, 15180, 2535);
    ListView1->setFont(QFont(QStringLiteral("Verdana"), 8));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->hide(); // the header pictures above carry the headings
    ListView1->verticalHeader()->setDefaultSectionSize(Twips::toPixels(255));
    ListView1->setMouseTracking(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setFrameShape(QFrame::NoFrame);
    // One stop in the Tab order: the arrows move inside the list, Tab leaves it.
    ListView1->setTabKeyNavigation(false);

    m_model = new DirectoryListModel(m_rows, this);
    m_model->setIcons(imageList());
    // The model asks for each displayed position's colour; the RowColorTable returns 0 for rows
    // that keep the list's own background.
    m_model->setRowBackground([this](int position) { return qint32(m_colors.colorAt(position)); });
    ListView1->setModel(m_model);
    m_model->followSelection(ListView1->selectionModel());
    // Widths are in twips and follow the Column order; column 0 is 0 wide and is hidden below as
    // well.
    const int widths[DirectoryListModel::columns]
        = { 0, 800, 2350, 550, 1140, 1160, 1370, 1495, 695, 845, 345, 1030, 350, 935, 1880 };
    for (int column = 0; column < DirectoryListModel::columns; ++column) {
        // Columns 0–2 (number, serial, name) and 14 (notes) align left; all the others are
        // centred.
        const bool left = column <= 2 || column == 14;
        m_model->setAlignment(column, (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        ListView1->setColumnWidth(column, Twips::toPixels(widths[column]));
    }
    ListView1->setColumnHidden(0, true);
    // A traffic rank of many digits is drawn smaller rather than cut: the cell's text has the
    // column less the item margins the style leaves on either side.
    const int itemMargin = ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1;
    m_model->fitTexts(DirectoryListModel::Column::TrafficRank, ListView1->font(),
        ListView1->columnWidth(DirectoryListModel::Column::TrafficRank) - 2 * itemMargin);
    // Events from both the viewport and the view pass through this window's `eventFilter`.
    ListView1->viewport()->installEventFilter(this);
    ListView1->installEventFilter(this);

    // As a child of the viewport the notice covers only the rows area, and clicks pass through it
    // to the list.
    lblEmptyList = new QLabel(ListView1->viewport());
    lblEmptyList->setObjectName(QStringLiteral("lblEmptyList"));
    lblEmptyList->setAlignment(Qt::AlignCenter);
    lblEmptyList->setStyleSheet(QStringLiteral("color: rgb(64,64,64); font: 9pt \"Verdana\";"));
    lblEmptyList->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The notice is re-checked whenever the rows are reset or added.
    connect(&m_rows, &ReportList::reset, this, &frmSubmitter::showEmptyListNotice);
    connect(&m_rows, &ReportList::rowsAdded, this, &frmSubmitter::showEmptyListNotice);
    showEmptyListNotice();
}

void frmSubmitter::showEmptyListNotice()
{
    // The notice is resized to the viewport on every call, so it fills whatever area the list
    // shows at that moment.
    lblEmptyList->setGeometry(ListView1->viewport()->rect());
    // A list that could not be read is no empty catalogue: no word of an update then.
    lblEmptyList->setText(m_listRead
            ? QStringLiteral("The directory list is empty.<br>Click <b>Update</b> (Update Database) above to "
                             "download the directories, then double-click one to open its page.")
            : QStringLiteral("The directory list could not be read from the database.<br>The message shown "
                             "before, and the error log, say why and what to do."));
    // The notice shows only when the list has no rows.
    lblEmptyList->setVisible(rowCount() == 0);
}

void frmSubmitter::layOutBrowserToolbar()
{
    // The top of 4200 matches `PaneBand::frameUpTop`; the event filter on the bar is what lets it
    // be dragged.
    frameUp = splitterBar(this, "frameUp", 4200);
    frameUp->setCursor(Qt::SizeVerCursor);
    frameUp->installEventFilter(this);
    setBackground(frameUp, QColor(90, 94, 118));

    // The tops 4280 for Frame1 and 5000 for frameDown match the defaults of PaneBand's frame1Top
    // and frameDownTop.
    Frame1 = Twips::place(new QFrame(this), "Frame1", 75, 4280, 15180, 705);
    Image1 = label(Frame1, "Image1", QRect(0, 0, 15180, 705));
    setBackground(Image1, QColor(235, 236, 238));
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    lblDirLink = label(Frame1, "lblDirLink", QRect(1200, 90, 2655, 240));
    lblDirLink->setTextFormat(Qt::PlainText); // the address comes from the catalogue
    lblDirLink->setFont(QFont(QStringLiteral("Arial"), 9));
    lblDirLink->setStyleSheet(QStringLiteral("color: rgb(64,64,64)"));
    lblGooglePR = label(Frame1, "lblGooglePR", QRect(1800, 385, 495, 240));
    lblGooglePR->setFont(QFont(QStringLiteral("Arial"), 9));
    lblRankBG = label(Frame1, "lblRankBG", QRect(2310, 405, 1095, 180));
    lblRankBG->setStyleSheet(QStringLiteral("background: white; border: 1px solid black"));
    // The green bar starts 0 wide, inset 15 twips from the white background it sits in.
    lblGreen = label(Frame1, "lblGreen", QRect(2325, 420, 0, 150));
    setBackground(lblGreen, QColor(0, 192, 0));

    const auto tool
        = [this](const char* name, const char* tooltip, QRect place, const char* normal, const char* rollover) {
              // Toolbar buttons are children of Frame1, so their rectangles are measured from the
              // frame, not the window.
              return addButton(Frame1, name, QString::fromUtf8(tooltip), place, QString::fromUtf8(normal),
                  QString::fromUtf8(rollover));
          };
    imgHome = tool("imgHome", "Home", QRect(3960, 15, 915, 675), "btn_home.bmp", "btn_home_rollover.bmp");
    imgBack = tool("imgBack", "Back", QRect(4880, 15, 885, 675), "btn_back.bmp", "btn_back_rollover.bmp");
    imgNext = tool("imgNext", "Next", QRect(5760, 15, 825, 675), "btn_next.bmp", "btn_next_rollover.bmp");
    imgStop = tool("imgStop", "Stop", QRect(6590, 15, 855, 675), "btn_stop.bmp", "btn_stop_rollover.bmp");
    imgRefresh
        = tool("imgRefresh", "Refresh", QRect(7440, 10, 1140, 675), "btn_refresh.bmp", "btn_refresh_rollover.bmp");
    imgFill
        = tool("imgFill", "Fill Form", QRect(8580, 10, 1170, 675), "btn_fill_form.bmp", "btn_fill_form_rollover.bmp");
    imgHistory
        = tool("imgHistory", "History", QRect(9750, 15, 1020, 675), "btn_history.bmp", "btn_history_rollover.bmp");
    imgReportLink = tool("imgReportLink", "Report Broken Link", QRect(12480, 120, 2430, 480), "btn_report_broken.bmp",
        "btn_report_broken_rollover.bmp");

    frameDown = splitterBar(this, "frameDown", 5000);
    setBackground(frameDown, QColor(90, 94, 118));
}

void frmSubmitter::layOutBrowserAndStatus()
{
    // The browser's view takes its place once the browser starts (startBrowser).
    m_history = std::make_unique<Autofill::SubmissionHistory>(
        m_fillTarget, objSubmitter, m_successes, [this](Store::ArticleId article) { return articleTitle(article); });
    m_filling = new Autofill::FormFilling(
        m_fillTarget, *m_history, Autofill::FillFlavour::submitter(), Autofill::SiteRenames::fromSettings(), this);
    m_fillTarget.setFilling(m_filling);

    Label2 = label(this, "Label2", QRect(120, 8760, 3375, 255));
    setBackground(Label2, QColor(235, 236, 238));
    ProgressBar1 = Twips::place(new QProgressBar(this), "ProgressBar1", 3120, 8760, 5775, 255);
    // The range is 0–100 because `WebBrowser1_ProgressChange` sets a percentage.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Its timeout dereferences `m_browser`, so the timer is started only in `startBrowser`, after
    // the browser exists; it fires once because it stops itself.
    Timer1->setInterval(5);

    m_keptSuccessTimer = new QTimer(this);
    m_keptSuccessTimer->setObjectName(QStringLiteral("keptSuccessTimer"));
    // Started in `Form_Load`, this timer stores kept successes every 5000 ms.
    m_keptSuccessTimer->setInterval(5000);
    connect(m_keptSuccessTimer, &QTimer::timeout, this, &frmSubmitter::storeKeptSuccesses);
}

void frmSubmitter::connectEvents()
{
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(ListView1, &QAbstractItemView::clicked, this, [this] { ListView1_Click(); });
    // However a row comes to be highlighted (a click, the arrow keys, the search), its directory
    // is the current one, which the report and the dialogs act on.
    connect(
        ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            if (current.isValid())
                showRowDirectory(current.row());
        });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { ListView1_DblClick(); });
    // Pairs each picture button with its click handler so a single loop connects them all.
    const std::pair<PictureButton*, void (frmSubmitter::*)()> clicks[] = {
        { imgAddArticle, &frmSubmitter::imgAddArticle_Click },
        { imgDeleteArt, &frmSubmitter::imgDeleteArt_Click },
        { imgEditArt, &frmSubmitter::imgEditArt_Click },
        { imgSuggest, &frmSubmitter::imgSuggest_Click },
        { imgSearch, &frmSubmitter::imgSearch_Click },
        { imgUpdateDB, &frmSubmitter::imgUpdateDB_Click },
        { imgAccInfo, &frmSubmitter::imgAccInfo_Click },
        { imgAutoSubmit, &frmSubmitter::imgAutoSubmit_Click },
        { imgSchedule, &frmSubmitter::imgSchedule_Click },
        { imgHome, &frmSubmitter::imgHome_Click },
        { imgBack, &frmSubmitter::imgBack_Click },
        { imgNext, &frmSubmitter::imgNext_Click },
        { imgStop, &frmSubmitter::imgStop_Click },
        { imgRefresh, &frmSubmitter::imgRefresh_Click },
        { imgFill, &frmSubmitter::imgFill_Click },
        { imgHistory, &frmSubmitter::imgHistory_Click },
        { imgReportLink, &frmSubmitter::imgReportLink_Click },
    };
    for (const auto& [button, handler] : clicks) {
        // The init-capture copies `handler`, since a structured binding cannot be captured by a
        // lambda before C++20.
        connect(button, &PictureButton::clicked, this, [this, handler = handler] {
            // A handler may delete this window; the QPointer becomes null then, and the rollover
            // reset is skipped.
            const QPointer<frmSubmitter> alive(this);
            (this->*handler)();
            // A pop-up that opened over the button took the pointer away, so no mouse move
            // over the background puts its picture back: the click does.
            if (alive)
                resetRollovers();
        });
    }
    for (const Rollover& entry : m_buttons) {
        PictureButton* button = entry.button;
        connect(button, &PictureButton::mouseMoved, this, [this, button] { rollOver(button); });
    }

    // A page-loaded signal from the browser and the Fill Form button both reach FormFilling
    // through this signal.
    connect(this, &frmSubmitter::DownloadComplete, m_filling, &Autofill::FormFilling::DownloadComplete);
    connect(Timer1, &QTimer::timeout, this, [this] {
        m_browser->Silent = true;
        Timer1->stop();
    });
}

void frmSubmitter::Form_Load()
{
    // The backgrounds and bar colours are applied again on load, on top of the ones set during
    // layout.
    setBackground(frameUp, QColor(90, 94, 118));
    setBackground(frameDown, QColor(90, 94, 118));
    setBackground(Label2, QColor(235, 236, 238));
    SetProgressBarColor(ProgressBar1, QColor(226, 163, 32));
    SetProgressBackColor(ProgressBar1, QColor(255, 255, 255));
    // The rows stand in the order the directory-name column's sorted picture shows.
    m_rows.sort(2, Qt::AscendingOrder);

    // What an earlier run kept for the database goes in before the list shows.
    storeKeptSuccesses();
    // The store timer starts only after the first store above has run.
    m_keptSuccessTimer->start();
    FillArticleCombo();
    findSelectedArticle();
    Label1 = SelArticleId;
    // The hover row is cleared before the refill so that no stale row is highlighted.
    m_hover.HoverRow = 0;
    refillDirectoryList();
    selectOnly(-1);
    showSortOrder();
    headerPicture(QStringLiteral("imgArtDirClick"))->show();
}

// The browser engine and its processes take hundreds of megabytes: they start when the
// submitter first needs its browser, not with the program.
void frmSubmitter::startBrowser()
{
    BusyCursor::untilIdle();
    // The view takes the band's current top and height, so a splitter drag done before the browser
    // starts still holds.
    WebBrowser1
        = Twips::place(new QWebEngineView(this), "WebBrowser1", 75, m_band.browserTop, 15180, m_band.browserHeight);
    m_browser = new WebBrowser(QStringLiteral("Velloric"), this);
    WebBrowser1->setPage(m_browser->page());
    WebBrowser1->show();
    m_page = new Autofill::LivePage(m_browser->page(), this);
    // Until this point the filling has no page to work on.
    m_filling->setPort(m_page);

    connect(m_browser, &WebBrowser::ProgressChange, this, &frmSubmitter::WebBrowser1_ProgressChange);
    connect(m_browser, &WebBrowser::DownloadComplete, this, &frmSubmitter::DownloadComplete);
    // Every page that has loaded says so once the form filling it asked for is over, not only
    // the directories' pages that the filling completes; never before its form is filled.
    connect(m_filling, &Autofill::FormFilling::runEnded, this, [this] {
        // A page counts as completed only when the filling has ended and the browser is idle.
        if (!m_browser->Busy())
            showCompleted();
    });
    Timer1->start();
}

WebBrowser& frmSubmitter::browser()
{
    // The first call starts the browser; a pending home request is then carried out once and
    // cleared.
    if (!m_browser)
        startBrowser();
    if (m_homePending) {
        m_homePending = false;
        m_browser->GoHome();
    }
    return *m_browser;
}

bool frmSubmitter::browserBusy() const
{
    // False while no browser exists, so waiting before the browser starts returns at once.
    return m_browser && m_browser->Busy();
}

bool frmSubmitter::waitForBrowser()
{
    // True when the browser became idle within the configured wait, and false when the wait was
    // stopped.
    return !waitWhile([this] { return browserBusy(); }, Settings::waitMs(Settings::Key::BrowserWaitSeconds), this)
                .stopped;
}

QString frmSubmitter::browserLocation() const
{
    // Gives an empty text without starting the browser.
    return m_browser ? m_browser->LocationURL() : QString();
}

// The toolbar's browser buttons do nothing when there is nothing to do.
void frmSubmitter::imgHome_Click()
{
    browser().GoHome();
}

void frmSubmitter::imgBack_Click()
{
    browser().GoBack();
}

void frmSubmitter::imgNext_Click()
{
    browser().GoForward();
}

void frmSubmitter::imgStop_Click()
{
    browser().Stop();
}

void frmSubmitter::imgRefresh_Click()
{
    browser().Refresh();
}

void frmSubmitter::imgFill_Click()
{
    emit DownloadComplete();
}

void frmSubmitter::showCompleted()
{
    Label2->setText(QStringLiteral("Completed"));
}

void frmSubmitter::WebBrowser1_ProgressChange(qint32 progress, qint32 progressMax)
{
    // A download's end (-1), a maximum of 0 or a product past 32 bits leave bar and text alone.
    const qint64 product = qint64(progress) * 100;
    if (progressMax == 0 || product > std::numeric_limits<qint32>::max()
        || product < std::numeric_limits<qint32>::min())
        return;
    const double percent = std::nearbyint(double(product) / progressMax);
    if (percent < 0 || percent > 100)
        return;
    ProgressBar1->setValue(int(percent));
    // Images may go on arriving after the page's own document has loaded and said "Completed".
    if (ProgressBar1->value() != 100 && (!m_browser || m_browser->Busy()))
        Label2->setText(QStringLiteral("In Progress..."));
}

QWidget* frmSubmitter::mainWindow()
{
    // Gives null when the submitter is itself the top-level window.
    QWidget* top = window();
    return top == this ? nullptr : top;
}

void frmSubmitter::disableWindows()
{
    WindowFocus::keep(this);
    // The submitter and the main window are both disabled before a dialog shows.
    setEnabled(false);
    if (QWidget* main = mainWindow())
        main->setEnabled(false);
}

namespace {

QIcon painted(const std::function<void(QPainter&)>& paint)
{
    // Every painted icon is a 16 × 16 antialiased picture on a transparent background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

QIcon check(QColor colour)
{
    return painted([colour](QPainter& p) {
        p.setPen(QPen(colour, 2.5));
        p.drawPolyline(QPolygonF({ QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4) }));
    });
}

QIcon star(bool filled)
{
    return painted([filled](QPainter& p) {
        QPolygonF points;
        // Ten points alternate between an outer radius of 7.2 and an inner radius of 3.2, 36°
        // apart, starting straight up from the centre (8, 8.3).
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 3.2 : 7.2;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            points << QPointF(8 + radius * std::cos(angle), 8.3 + radius * std::sin(angle));
        }
        p.setPen(QPen(filled ? QColor(200, 140, 0) : QColor(150, 150, 150), 1));
        p.setBrush(filled ? QColor(250, 190, 20) : Qt::transparent);
        p.drawPolygon(points);
    });
}

} // namespace

// The keys are the icon names that DirectoryRow writes into cells; AutoUnchk and lt map to empty
// icons. Only the edit icon is read from a file in the program folder, and all the others are
// painted.
QHash<QString, QIcon> frmSubmitter::imageList() const
{
    const QIcon edit(ProgramFolder::filePath(QStringLiteral("images/icoEdit.bmp")));
    return {
        { QStringLiteral("EditIcon"), edit },
        { QStringLiteral("HasPassword"), painted([](QPainter& p) {
             p.setPen(QPen(QColor(160, 110, 0), 2));
             p.drawEllipse(QRectF(2, 5, 6, 6));
             p.drawLine(QPointF(8, 8), QPointF(14, 8));
             p.drawLine(QPointF(12, 8), QPointF(12, 11));
         }) },
        { QStringLiteral("AutoUnchk"), QIcon() },
        { QStringLiteral("AutoChecked"), check(QColor(0, 150, 0)) },
        { QStringLiteral("AutoCheckedRed"), check(QColor(200, 0, 0)) },
        { QStringLiteral("AddFav"), star(true) },
        { QStringLiteral("Fav"), star(false) },
        { QStringLiteral("lt"), QIcon() },
    };
}

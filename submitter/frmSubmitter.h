#pragma once

#include "autofill/FillTarget.h"
#include "autofill/FillTargetAdapter.h"
#include "platform/PictureButton.h"
#include "platform/ReportList.h"
#include "store/Class1.h"
#include "store/Class2.h"
#include "store/SuccessRecords.h"
#include "submitter/AutoCheckedMarks.h"
#include "submitter/DirectoryListRules.h"
#include "submitter/PaneSplitter.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QTableView;
class QTimer;
class QWebEngineView;
class WebBrowser;
class DirectoryListModel;
namespace Autofill {
class FormFilling;
class LivePage;
class SubmissionHistory;
} // namespace Autofill
class SubmitterDialogs;

// Program-wide flags of the delete confirmation (set by its Yes, used up by the delete
// command) and of the login notice (turned off for the rest of the run by the notice).
inline bool DeleteConfirmed = false;
inline bool LoginNoticeOff = false;

// Where the activation's offer takes the article from: the writer's preview when the writer
// was the last work window shown, else the spinner's article. The main window sets it.
struct OfferedArticleSources {
    std::function<bool()> writerActive;
    std::function<QString()> writerPreview; // plain text, CR LF line breaks
    std::function<QString()> spinnerArticle;
};

// The submitter work window: the article selector with its article commands, the directory
// list under its header pictures, the browser with its toolbar and status line, and the
// launchers of the submitter's dialogs. The main window constructs it and then runs its load.
class frmSubmitter final : public QWidget, public Autofill::FillTarget {
    Q_OBJECT

public:
    explicit frmSubmitter(QWidget* parent = nullptr);
    ~frmSubmitter() override;

    // Fills the selector and the list. The browser starts when it is first needed: the window's
    // first showing opens the home page in it.
    void Form_Load();

    // Installs the dialogs the launchers open (not owned; null: the launchers stop after their
    // checks), and where the activation's offer reads the writer's and the spinner's article.
    void setDialogs(SubmitterDialogs* dialogs) { m_dialogs = dialogs; }
    void setOfferedArticleSources(OfferedArticleSources sources) { m_sources = std::move(sources); }

    // FillTarget
    bool hasDirectory(Store::DirectoryId directory) const override;
    void selectDirectory(Store::DirectoryId directory) override; // null: none
    void setMark(Store::DirectoryId directory, Autofill::RowMark mark) override;
    void showLastSubmitted(Store::DirectoryId directory, Store::ArticleId article, const QDate& date) override;
    QString browserLocation() const override;
    bool automaticMode() const override { return boolAuto; }
    void setAutomaticMode(bool on) override { boolAuto = on; }
    // Opens the directory as the list's double click does on its row.
    bool openDirectory(Store::DirectoryId directory) override;
    void HTML_Click() override;
    void showCompleted() override;
    bool browserBusy() const override;
    QObject* guard() override { return this; }
    // The form filling and the automatic-submission driver work the window through this.
    Autofill::FillTargetAdapter& fillTarget() { return m_fillTarget; }

    WebBrowser& browser(); // started on first use; after the first showing, at the home page
    // Remembers the directories whose rows show the success mark, before a refill.
    void checkAuto();
    // The form filling of the window's browser: every finished download runs it.
    Autofill::FormFilling& formFilling() { return *m_filling; }

    // An automatic submission to `directories` begins or ends. While it runs, the list, the
    // article selector and the window's buttons take no input (a double click would open
    // another page in the middle of the run, a command change the article it sends), and the
    // pointer shows the program busy.
    void beginAutomaticRun(const QList<Store::IdName>& directories);
    void endAutomaticRun();
    bool automaticRunUnderWay() const { return m_automaticRun.has_value(); }
    // What the run under way has done so far, in words, for a user who stops it now.
    QString automaticRunStoppedSummary() const;

    // Article selector and article commands.
    void FillArticleCombo();
    // Shows the article's item in the selector (by its id: titles may repeat); no Click runs.
    void selectArticle(Store::ArticleId article);
    void Combo1_Click();
    void imgAddArticle_Click();
    void imgEditArt_Click();
    void imgDeleteArt_Click();
    void Form_Activate();

    // Launchers.
    void imgHistory_Click();
    void imgSearch_Click();
    void imgSuggest_Click();
    void imgAccInfo_Click();
    void imgAutoSubmit_Click();
    void imgSchedule_Click();
    void imgUpdateDB_Click();
    void imgReportLink_Click();
    void EditSelectedDirectory();

    // The directory list: its rows as shown, and the directories' listings by id.
    ReportList& directoryList() { return m_rows; }
    const DirectoryListModel& directoryModel() const { return *m_model; }
    void ListView1_Click();
    // The list's double click: opens the selected row's directory.
    bool ListView1_DblClick();
    // Makes a directory's row the highlighted one, as the search does with the row it found; a
    // highlighted row's directory is the current one.
    void highlightDirectory(Store::DirectoryId directory);
    int highlightedRow() const; // -1: none
    // A directory's login was stored: its row shows the stored-login icon.
    void showLoginStored(Store::DirectoryId directory);
    void ListView1_MouseUp(int position, int column);
    void ListView1_MouseMove(QPoint position);
    // Refills the list for the current article. `rememberMarks`: first remember the
    // automatically submitted rows and forget the hovered row (the catalogue update does);
    // without it (the directory editor) the directory selected before is selected again and
    // shown.
    void refreshDirectoryList(bool rememberMarks);
    // A click on a header picture: sorts by its column, flipping the one order all share, and
    // numbers the rows again; a normal picture also shows its sorted picture.
    void headerPicture_Click(const DirectoryListRules::HeaderPicture& header, bool sortedPicture);
    void ColumnHeaders(PictureButton* imageHide, PictureButton* imageShow);
    QString listToolTip() const { return m_listToolTip; }
    const RowColorTable& RowColors() const { return m_colors; }
    int HoverRow() const { return m_hover.HoverRow; }
    int selectedRow() const; // -1: none
    void selectOnly(int position); // -1: none
    // A header picture by its name ("imgArtDir", "imgArtDirClick", ...).
    PictureButton* headerPicture(const QString& name) const;

    // Browser toolbar and status line.
    void imgHome_Click();
    void imgBack_Click();
    void imgNext_Click();
    void imgStop_Click();
    void imgRefresh_Click();
    void imgFill_Click();
    void WebBrowser1_ProgressChange(qint32 progress, qint32 progressMax);

    // Rollovers and the splitter.
    void rollOver(PictureButton* button);
    void resetRollovers();
    void frameUp_MouseDown();
    void frameUp_MouseMove(int yTwips);
    void frameUp_MouseUp();
    const PaneBand& band() const { return m_band; }

signals:
    // A download of the browser ended (finished, stopped or failed), or Fill Form was clicked:
    // the form filling runs on the page shown.
    void DownloadComplete();

public:
    // Command row.
    QComboBox* Combo1;
    PictureButton* imgAddArticle;
    PictureButton* imgDeleteArt;
    PictureButton* imgEditArt;
    PictureButton* imgSuggest;
    PictureButton* imgSearch;
    PictureButton* imgUpdateDB;
    PictureButton* imgAccInfo;
    PictureButton* imgAutoSubmit;
    PictureButton* imgSchedule;

    // The directory list under its header pictures.
    QLabel* Image16;
    QTableView* ListView1;
    QLabel* lblEmptyList; // over the list while it has no rows: where the directories come from
    bool m_listRead = true; // the last fill could read the directories

    // The band between list and browser, and the browser toolbar inside it.
    QFrame* frameUp;
    QFrame* Frame1;
    QLabel* Image1;
    QLabel* lblDirLink;
    QLabel* lblGooglePR;
    QLabel* lblRankBG;
    QLabel* lblGreen;
    PictureButton* imgHome;
    PictureButton* imgBack;
    PictureButton* imgNext;
    PictureButton* imgStop;
    PictureButton* imgRefresh;
    PictureButton* imgFill;
    PictureButton* imgHistory;
    PictureButton* imgReportLink;
    QFrame* frameDown;

    QWebEngineView* WebBrowser1 = nullptr; // null until the browser starts
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    // Values shared with other windows and the data-access classes.
    Store::ArticleId Label1; // the current article; null = a new article
    Store::DirectoryId lblDirId; // the current directory
    Store::DirectoryId lblDblClick; // the directory the double click opened last
    bool boolAuto = false; // the driver opens the directories
    // Set by the main window's submit button before it shows the window: the next activation
    // offers the writer's or the spinner's article as a new one.
    bool blnLaunchWin = false;
    Store::ArticleId SelArticleId; // the article chosen in the selector
    bool SortDescending = false;
    Store::DirectoryId SelDirId;

    // The stored articles, in selector order; each selector item carries its article's id.
    const QList<Store::ArticleItem>& articles() const { return m_articles; }

    Class1 objSubmitter;
    Class2 objSubmitterAcc;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutCommandRow();
    void layOutList();
    QHash<QString, QIcon> imageList() const;
    void layOutBrowserToolbar();
    void layOutBrowserAndStatus();
    void connectEvents();
    PictureButton* addButton(QWidget* parent, const char* name, const QString& tooltip, QRect place,
        const QString& normal, const QString& rollover);
    PictureButton* addHeaderPicture(const DirectoryListRules::HeaderPicture& header, const char* name, bool sorted);
    void applyBand();
    void listViewportEvent(QEvent* event);
    bool listKeyboardEvent(QEvent* event);
    void refillDirectoryList(); // checkAuto, then fillDirectoryList
    void fillDirectoryList();
    void storeKeptSuccesses();
    void makeCurrent(Store::DirectoryId directory);
    void showRowDirectory(int position); // current directory, its address and page rank
    void renumberRows(bool serialNumbers);
    void showSortOrder();
    void findSelectedArticle();
    void showPageRank(Store::DirectoryId directory);
    QString articleTitle(Store::ArticleId article) const;
    std::optional<Store::ArticleId> chosenArticle() const; // the selector's current item's
    void showDirectoryLink(const QString& address);
    void showNoDirectory(); // neither an address nor a page rank
    void openDirectoryPage(const QString& address); // a refused address is told, not opened
    // The rows as the handlers read and change them; positions are display positions.
    int rowCount() const;
    ReportCell cell(int position, int column) const; // as shown, for the tooltips; column 0: the row's own text
    void startBrowser();
    bool waitForBrowser(); // false: the window went or the program is ending
    void showEmptyListNotice();
    QWidget* mainWindow();
    void disableWindows();

    struct AutomaticRun {
        QList<Store::IdName> directories;
        QList<Store::DirectoryId> opened; // the directories the run opened so far, in order
        QList<QPointer<QWidget>> locked; // the controls it disabled
    };
    std::optional<AutomaticRun> m_automaticRun;

    SubmitterDialogs* m_dialogs = nullptr;
    OfferedArticleSources m_sources;
    ReportList m_rows;
    DirectoryListModel* m_model;
    QString m_listToolTip;
    RowColorTable m_colors; // `RowColors`
    HoverHighlight m_hover { m_colors }; // keeps `HoverRow`
    AutoCheckedMarks m_autoChecked;
    QList<Store::ArticleItem> m_articles;
    Store::ArticleId m_listArticleId; // the article the list was last filled for
    QHash<QString, PictureButton*> m_headers;
    QList<Rollover> m_buttons; // the seventeen, in the order their pictures are restored
    bool ReportLinkLit = false;
    bool SplitterDragging = false;
    PaneBand m_band;
    WebBrowser* m_browser = nullptr;
    Autofill::LivePage* m_page = nullptr;
    Autofill::FillTargetAdapter m_fillTarget { *this };
    // The successes that waited for the database: stored by the timer once it is free.
    Store::SuccessRecords m_successes { Store::SuccessRecords::programFolderFile() };
    QTimer* m_keptSuccessTimer;
    std::unique_ptr<Autofill::SubmissionHistory> m_history;
    Autofill::FormFilling* m_filling;
    QString m_openedAddress; // the submission address the double click opened last
    bool m_offerPending = false;
    bool m_homePending = false; // shown, and the browser has not yet been to its home page
    bool m_destroying = false; // the watched controls are going: their events are no longer handled
};

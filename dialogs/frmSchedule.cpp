/*
 * Builds the three-page schedule window and runs its work. The first page takes an article, a
 * date, a 12-hour time and ticked directories, and stores a schedule. The second lists pending
 * schedules to edit or delete, and the third lists completed runs and what they reached. Form_Load
 * fills every list once; the pending list is read again after each add or delete, and m_pending
 * feeds both that list and the duplicate check. m_record carries an edited schedule from
 * cmdSchEdit_Click to SaveSchedule, and its id is cleared after a save or delete so the next Done
 * adds a new schedule.
 */
#include "dialogs/frmSchedule.h"

#include "dialogs/CompanionStart.h"
#include "dialogs/SubmitterDialogHost.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Failure.h"
#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/PlainText.h"
#include "platform/ProgramApplication.h"
#include "platform/Twips.h"
#include "store/DirectoryNames.h"
#include "store/ScheduleProgress.h"
#include "store/ScheduleTime.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>

namespace {

// Each tab picture's width in twips. showTab places tab i at 2100 * i, so neighbouring tabs
// overlap by 15 twips.
constexpr int tabWidth = 2115;

// A read-only flat list. A width of 0 hides its column, which keeps the id columns out of sight.
QTreeWidget* list(QWidget* page, const char* name, int left, int top, int width, int height, const QStringList& headers,
    std::initializer_list<int> widths)
{
    auto* list = Twips::place(new QTreeWidget(page), name, left, top, width, height);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headers);
    int column = 0;
    for (int w : widths) {
        list->setColumnWidth(column, Twips::toPixels(w));
        list->setColumnHidden(column, w == 0);
        ++column;
    }
    return list;
}

// The id a row of a list stands for: a directory in ListView1, a schedule in the others.
constexpr int idRole = Qt::UserRole;

// A cell of a list: "-" stands for a Null value.
QString cell(const QString& text)
{
    // Tests isNull, not isEmpty: an empty but non-null text shows empty, and only a missing value
    // shows "-".
    return text.isNull() ? QStringLiteral("-") : text;
}

// Adds a row: its number in column 0, then `cells`.
QTreeWidgetItem* addRow(QTreeWidget* view, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(view);
    // The count already includes the item just created, because the constructor adds it to the
    // view, so the first row gets 1.
    item->setText(0, QString::number(view->topLevelItemCount()));
    for (int column = 1; column <= cells.size(); ++column)
        item->setText(column, cells.at(column - 1));
    return item;
}

void selectFirst(QTreeWidget* view)
{
    if (view->topLevelItemCount() > 0)
        view->setCurrentItem(view->topLevelItem(0));
}

// What a run reached, as the user reads it: the directories that took the article ("A, B"
// from the stored ",A,B"), those in which it broke off after sending a form, and those it
// could not open since the keyring no longer holds their password.
QString reachedText(Store::ScheduleId scheduleId, const QString& strDirDone)
{
    // A bare "-", cell's mark for a Null value, starts the text empty instead of being shown as a
    // directory.
    QString text = strDirDone == QLatin1String("-")
        ? QString()
        : strDirDone.split(QLatin1Char(','), Qt::SkipEmptyParts).join(QStringLiteral(", "));
    using State = Store::ScheduleProgress::State;
    const struct {
        State state;
        QString lead;
    } notes[] = {
        { State::Interrupted, QStringLiteral("may have received it (the run broke off): ") },
        { State::LoginGone,
            QStringLiteral("not sent, its stored password is no longer in the keyring (enter it again in the "
                           "directory's login and schedule anew): ") },
    };
    // Each state's names are added after "; " only when text already exists, so the result never
    // starts with a separator; nothing at all gives "-".
    for (const auto& note : notes) {
        const QStringList names = Store::ScheduleProgress::namesIn(scheduleId, note.state);
        if (!names.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + note.lead + names.join(QStringLiteral(", "));
    }
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The schedules with their id, article, title, due time and what `directories` says of each.
void showSchedules(QTreeWidget* view, const QList<Store::Schedule>& schedules,
    const std::function<QString(const Store::Schedule&)>& directories)
{
    view->clear();
    for (const Store::Schedule& schedule : schedules) {
        const QString reached = directories(schedule);
        // Columns: 1 schedule id, 2 article id, 3 title, 4 due time, 5 what the callback returns;
        // the lists' widths hide the columns they do not show.
        QTreeWidgetItem* item = addRow(view,
            { schedule.id.toString(), cell(schedule.articleId), cell(schedule.articleTitle),
                cell(schedule.nextSchedule), reached });
        // The row keeps its schedule id, so edit and delete find the schedule by id rather than by
        // row position.
        item->setData(0, idRole, QVariant::fromValue(schedule.id));
        // The title column is narrow: a long title is read whole in its tooltip.
        item->setToolTip(3, plainToolTip(cell(schedule.articleTitle)));
        item->setToolTip(5, reached);
    }
    selectFirst(view);
}

} // namespace

frmSchedule::frmSchedule(Dialogs::SubmitterDialogHost& submitter, QWidget* parent)
    : PopupDialog(parent)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(9375), Twips::toPixels(7080));
    setTitleStrip(QStringLiteral("Schedule"));
    // QStackedWidget draws no tabs, so Frame1, placed over the top 585 twips of this stack, draws
    // them as pictures.
    SSTab1 = Twips::place(new QStackedWidget(this), "SSTab1", 240, 720, 8420, 5255);
    // The strip holds the raised tab of the shown page whole; the others stand lower, on its
    // bottom line.
    auto* Frame1 = Twips::place(new QWidget(this), "Frame1", 240, 720, 8420, 585);
    Frame1->setAutoFillBackground(true);
    QPalette strip = Frame1->palette();
    strip.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    Frame1->setPalette(strip);
    imgSchTab0 = Twips::place(new PictureButton(Frame1), "imgSchTab0", 0, 0, tabWidth, 585);
    imgSchTab1 = Twips::place(new PictureButton(Frame1), "imgSchTab1", 2100, 105, tabWidth, 480);
    imgSchTab2 = Twips::place(new PictureButton(Frame1), "imgSchTab2", 4200, 105, tabWidth, 480);
    // Counts 0..2 alongside the buttons, so each lambda captures its own page index.
    int tab = 0;
    for (PictureButton* button : { imgSchTab0, imgSchTab1, imgSchTab2 }) {
        const QString source = button->objectName() + QStringLiteral("_Click");
        connect(button, &PictureButton::clicked, this,
            [this, source, tab] { atErrorBoundary(source, [this, tab] { showTab(tab); }); });
        ++tab;
    }

    auto* schedulePage = new QWidget(SSTab1);
    SSTab1->addWidget(schedulePage);
    Twips::place(new QLabel(QStringLiteral("Article:"), schedulePage), 600, 1020, 1200, 315);
    Twips::place(new QLabel(QStringLiteral("Date:"), schedulePage), 600, 1410, 1200, 315);
    Twips::place(new QLabel(QStringLiteral("Time:"), schedulePage), 600, 1805, 1200, 315);
    Combo1 = Twips::place(new QComboBox(schedulePage), "Combo1", 1890, 1020, 3735, 315);
    DTPicker1 = Twips::place(new QDateEdit(schedulePage), "DTPicker1", 1890, 1410, 3735, 375);
    DTPicker1->setCalendarPopup(true);
    txtTime = Twips::place(new QLineEdit(schedulePage), "txtTime", 1890, 1805, 2775, 285);
    // Eight characters hold "HH:MM:SS"; the half of the day is chosen in cmbAmPm.
    txtTime->setMaxLength(8);
    cmbAmPm = Twips::place(new QComboBox(schedulePage), "cmbAmPm", 4790, 1800, 855, 315);
    cmbAmPm->addItems({ QStringLiteral("AM"), QStringLiteral("PM") });
    // Column 0 holds the row number and the check box, column 1 is hidden (width 0), and column 2
    // shows the directory's name.
    ListView1 = list(
        schedulePage, "ListView1", 1890, 2280, 5565, 2445, { QString(), QString(), QString() }, { 800, 0, 4000 });
    // Filtered so that Space ticks the current row from any of its cells.
    ListView1->installEventFilter(this);
    // activated fires only when the user chooses an item. Code that sets the index itself updates
    // m_articleId on its own: Form_Load calls Combo1_Click, and cmdSchEdit_Click assigns the id.
    connect(Combo1, &QComboBox::activated, this,
        [this] { Dialogs::reportedStep(QStringLiteral("Combo1_Click"), [this] { Combo1_Click(); }); });

    auto* pendingPage = new QWidget(SSTab1);
    SSTab1->addWidget(pendingPage);
    // Six columns as filled by showSchedules; the zero widths hide the id, article id and
    // directories columns.
    lvArtSchedule = list(
        pendingPage, "lvArtSchedule", 645, 1005, 7170, 3700, QStringList(6, QString()), { 550, 0, 0, 1500, 2700, 0 });

    auto* reportPage = new QWidget(SSTab1);
    SSTab1->addWidget(reportPage);
    ListView2 = list(reportPage, "ListView2", 645, 1005, 7215, 3690,
        { QStringLiteral("S.No."), QString(), QString(), QStringLiteral("Article Title"),
            QStringLiteral("Scheduled on"), QStringLiteral("Successfully submitted to") },
        { 650, 0, 0, 1600, 2000, 4000 }); // wide enough for the captions, whole
    auto* note = Twips::place(
        new QLabel(QStringLiteral("Double click on resize line at the right side of \"Successfully submitted "
                                  "to\" column to view all directories."),
            reportPage),
        "Label2", 600, 4740, 7575, 510);
    note->setWordWrap(true);
    fitWrappedText(note);

    // The page buttons sit on their pages, so they are placed below the tab strip by hand.
    imgDone = m_buttons.addDone(3930 + 240, 4740 + 720);
    imgEdit = m_buttons.add("imgEdit", 3210 + 240, 4740 + 720, 825, 480, QStringLiteral("btn_edit.bmp"),
        QStringLiteral("btn_edit_r.bmp"), QStringLiteral("Edit Schedule"));
    imgDelete = m_buttons.add("imgDelete", 4650 + 240, 4740 + 720, 1020, 480, QStringLiteral("btn_delete.bmp"),
        QStringLiteral("btn_delete_r.bmp"), QStringLiteral("Delete Schedule"));
    imgClose = m_buttons.addClose(8910);
    m_buttons.finish();
    m_buttons.onClick(imgDone, [this] { imgDone_Click(); });
    m_buttons.onClick(imgEdit, [this] { imgEdit_Click(); });
    m_buttons.onClick(imgDelete, [this] { imgDelete_Click(); });
    m_buttons.onClick(imgClose, [this] { imgClose_Click(); });
    // Each page shows only its own buttons; the first page is current before this connection.
    const auto showPageButtons = [this](int page) {
        imgDone->setVisible(page == 0);
        imgEdit->setVisible(page == 1);
        imgDelete->setVisible(page == 1);
    };
    connect(SSTab1, &QStackedWidget::currentChanged, this, showPageButtons);
    showPageButtons(SSTab1->currentIndex());

    Form_Load();
}

void frmSchedule::Form_Load()
{
    // Every step goes on after a failing one; the failure is logged and shown.
    const auto step = [](const char* name, const std::function<void()>& statement) {
        Dialogs::reportedStep(QStringLiteral("frmSchedule Form_Load ") + QLatin1String(name), statement);
    };
    cmbAmPm->setCurrentIndex(0);
    step("FillArticleCombo", [this] { FillArticleCombo(); });
    showTab(0);
    // Runs after the fill and outside any step, so m_articleId takes the first article's id. With
    // no articles, currentData is invalid and the id is left as it was.
    Combo1_Click();
    step("GetdirNameSchedule", [this] { m_directories = Store::objShared().GetdirNameSchedule(); });
    QHash<Store::DirectoryId, QString> addresses;
    // All addresses are read in one call. If the directory read failed, m_directories and
    // therefore the requested ids stay empty.
    step("GetDirAddresses", [&] {
        QList<Store::DirectoryId> ids;
        for (const Store::IdName& directory : std::as_const(m_directories))
            ids.append(directory.id);
        addresses = Class1().GetDirAddresses(ids);
    });
    // Runs even after a failed read, listing whatever m_directories holds.
    showDirectories(addresses);
    // No row is current after loading, although showDirectories selected the first. Space on the
    // list does nothing until a row is chosen.
    ListView1->setCurrentItem(nullptr);
    // A null schedule id means no schedule is under edit, so scheduledAt skips none of the pending
    // ones.
    m_record.intSchId = Store::ScheduleId();
    step("GetSchDetails", [this] { m_pending = Class1().GetSchDetails(); });
    showPending();
    QList<Store::Schedule> completed;
    step("GetCompletedDetails", [&] {
        completed = Class1().GetCompletedDetails();
        // Shown inside the same step, so a failed read leaves the report list empty.
        showSchedules(ListView2, completed,
            [](const Store::Schedule& schedule) { return reachedText(schedule.id, cell(schedule.directories)); });
    });

    const QDateTime now = Clock::now();
    DTPicker1->setDate(now.date());
    // The English locale makes the AM/PM markers the ones the loop looks for. For 9:05:07 PM the
    // text is "09:05:07 PM": txtTime receives "09:05:07 ", its trailing blank cut by the
    // 8-character limit, and cmbAmPm shows PM.
    const QString timeText = QLocale(QLocale::English).toString(now.time(), QStringLiteral("hh:mm:ss AP"));
    for (const QString& half : { QStringLiteral("AM"), QStringLiteral("PM") }) {
        if (timeText.contains(half)) {
            txtTime->setText(timeText.left(timeText.indexOf(half)));
            cmbAmPm->setCurrentText(half);
            break;
        }
    }
    setTabOrder(Combo1, DTPicker1);
    setTabOrder(DTPicker1, txtTime);
    setTabOrder(txtTime, cmbAmPm);
}

void frmSchedule::FillArticleCombo()
{
    const QList<Store::ArticleItem> articles = Class1().GetArticleName();
    Combo1->clear();
    // Each item keeps its article id as data, so choosing an item never relies on its title.
    for (const Store::ArticleItem& article : articles)
        Combo1->addItem(article.title, QVariant::fromValue(article.id));
    // An index of -1 leaves the combo empty when there are no articles, so Combo1_Click finds no
    // id.
    Combo1->setCurrentIndex(articles.isEmpty() ? -1 : 0);
}

void frmSchedule::showDirectories(const QHash<Store::DirectoryId, QString>& addresses)
{
    ListView1->clear();
    // Null names become "-" before the names are told apart, so the helper sees the same text the
    // list shows.
    QList<Store::IdName> named = m_directories;
    for (Store::IdName& directory : named)
        directory.name = cell(directory.name);
    // Two directories of one name show their sites; each row's tooltip is its address.
    const QStringList shown = Store::DirectoryNames::shown(named, addresses);
    m_shownNames.clear();
    for (const Store::IdName& directory : m_directories) {
        // shown follows m_directories' order, and the row count before the row is added is this
        // directory's index.
        const QString name = shown.at(ListView1->topLevelItemCount());
        // Kept by id for SaveSchedule's message that names ticked directories already scheduled.
        m_shownNames.insert(directory.id, name);
        QTreeWidgetItem* item = addRow(ListView1, { QString::number(ListView1->topLevelItemCount()), name });
        item->setData(0, idRole, QVariant::fromValue(directory.id));
        // Setting a state makes the row's check box appear; every row starts unticked.
        item->setCheckState(0, Qt::Unchecked);
        item->setToolTip(2, plainToolTip(addresses.value(directory.id)));
    }
    selectFirst(ListView1);
}

void frmSchedule::showPending()
{
    showSchedules(lvArtSchedule, m_pending, [](const Store::Schedule& schedule) { return cell(schedule.directories); });
}

void frmSchedule::showTab(int tab)
{
    static const char* const normal[] = { "schedule_normal.bmp", "schedule_article.bmp", "report_normal.bmp" };
    static const char* const chosen[]
        = { "schedule_rollover.bmp", "schedule_article_rollover.bmp", "report_rollover.bmp" };
    PictureButton* const tabs[] = { imgSchTab0, imgSchTab1, imgSchTab2 };
    for (int i = 0; i < 3; ++i) {
        tabs[i]->setPicture(QString::fromLatin1(i == tab ? chosen[i] : normal[i]));
        // The chosen tab stands at top 0 and is 585 twips high; the others stand at 105 and are
        // 480 high, so every tab's bottom edge meets at 585.
        Twips::place(tabs[i], 2100 * i, i == tab ? 0 : 105, tabWidth, i == tab ? 585 : 480);
    }
    SSTab1->setCurrentIndex(tab);
}

void frmSchedule::Combo1_Click()
{
    // The chosen item's own article: two articles may share a title.
    const QVariant id = Combo1->currentData();
    // An empty combo has no valid data, so m_articleId is left unchanged.
    if (id.canConvert<Store::ArticleId>())
        m_articleId = id.value<Store::ArticleId>();
}

void frmSchedule::imgDone_Click()
{
    bool ticked = false;
    for (int row = 0; row < ListView1->topLevelItemCount() && !ticked; ++row)
        ticked = ListView1->topLevelItem(row)->checkState(0) == Qt::Checked;
    if (!ticked) {
        Messages::showOk(QStringLiteral("Please select at least 1 directory."));
        return;
    }
    // The padded text is written back, so the user sees what is checked and SaveSchedule reads the
    // same text.
    txtTime->setText(Store::ScheduleTime::padded(txtTime->text()));
    // An invalid time gives an empty optional. SaveSchedule dereferences the same call again and
    // relies on this check having passed.
    if (!Store::ScheduleTime::timeOfDay(txtTime->text(), cmbAmPm->currentText())) {
        Messages::showOk(Store::ScheduleTime::invalidTimeText());
        return;
    }
    SaveSchedule();
}

void frmSchedule::SaveSchedule()
{
    const QDateTime moment = Store::ScheduleTime::dueMoment(
        DTPicker1->date(), *Store::ScheduleTime::timeOfDay(txtTime->text(), cmbAmPm->currentText()));
    if (Store::ScheduleTime::isPast(moment)) {
        Messages::showOk(QStringLiteral("Article Scheduling is not possible for past time."));
        return;
    }
    QString ids;
    QStringList twice; // ticked directories that a pending schedule sends this article at this moment
    // Directory ids of pending schedules for this article due at exactly this moment, taken from
    // m_pending as last read.
    const QStringList already = scheduledAt(moment);
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
        // Each ticked row's own directory, by its id: another may have the same name.
        const QTreeWidgetItem* item = ListView1->topLevelItem(row);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const Store::DirectoryId directory = item->data(0, idRole).value<Store::DirectoryId>();
        const QString id = directory.toString();
        // ids takes the form ",12,15", with a comma before each id; cmdSchEdit_Click splits it
        // back and skips the empty part.
        ids += QLatin1Char(',') + id;
        if (already.contains(id))
            twice.append(m_shownNames.value(directory));
    }
    // Stored again, Trevalle would send the article to those directories twice.
    if (!twice.isEmpty()) {
        Messages::showOk(QStringLiteral("This article is already scheduled for %1 to %2. Untick %3 or choose "
                                        "another time.")
                             .arg(QLocale(QLocale::English).toString(moment, QStringLiteral("yyyy-MM-dd hh:mm:ss AP")),
                                 twice.join(QStringLiteral(", ")),
                                 twice.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
        return;
    }
    m_record.strDirId = ids;
    m_record.dtStartDate = DTPicker1->date();
    m_record.dtTime = txtTime->text();
    m_record.strAmPm = cmbAmPm->currentText();

    // A schedule that is not stored keeps the form as it is, registers nothing and says no success.
    const bool stored = Dialogs::reportedStep(QStringLiteral("frmSchedule AddSchedule"), [this] {
        if (m_articleId.isNull())
            throw Failure(QStringLiteral("No article is chosen."));
        // The article is copied in only now, so the one chosen in the combo at save time is
        // stored, even after an edit loaded another.
        m_record.intArtId = m_articleId;
        try {
            Class1().AddSchedule(m_record);
        } catch (const DbError& error) {
            Store::saveFailed(error, QStringLiteral("The schedule"), QStringLiteral("frmSchedule AddSchedule"));
        }
        // Read again so that the next duplicate check and the second page include the new
        // schedule.
        m_pending = Class1().GetSchDetails();
        showPending();
    });
    if (!stored)
        return;
    m_record.intSchId = Store::ScheduleId(); // an edited schedule is replaced once; the next Done adds a new one
    // Ticks are cleared only after a successful store; a failed store keeps the whole form as
    // typed.
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
        ListView1->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
    // The half of the day stays: the next schedule is most often in the same one.
    txtTime->clear();

    Dialogs::reportedStep(
        QStringLiteral("frmSchedule RegisterSchedulerAtLogon"), [] { Dialogs::RegisterSchedulerAtLogon(); });
    // Asks whether to leave; its Yes also ends this window through the pointer it keeps to it.
    frmScheduledArticle question(m_submitter, this);
    question.exec();
}

QStringList frmSchedule::scheduledAt(const QDateTime& moment) const
{
    QStringList ids;
    for (const Store::Schedule& pending : m_pending) {
        // The schedule under edit is replaced, not added to.
        if (pending.id != m_record.intSchId && pending.articleId == m_articleId.toString()
            && Store::ScheduleTime::dueFromCell(pending.nextSchedule) == moment)
            ids.append(pending.directories.split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    return ids;
}

std::optional<Store::ScheduleId> frmSchedule::selectedScheduleId() const
{
    const QTreeWidgetItem* item = lvArtSchedule->currentItem();
    if (!item)
        return std::nullopt;
    // The id that showSchedules stored on the row.
    return item->data(0, idRole).value<Store::ScheduleId>();
}

std::optional<Store::Schedule> frmSchedule::pendingSchedule(Store::ScheduleId schedule) const
{
    // Searches m_pending as last read, by id; nullopt when the schedule is no longer listed there.
    for (const Store::Schedule& pending : m_pending) {
        if (pending.id == schedule)
            return pending;
    }
    return std::nullopt;
}

void frmSchedule::imgEdit_Click()
{
    if (lvArtSchedule->topLevelItemCount() == 0) {
        Messages::showOk(QStringLiteral("There is no schedule to edit."));
        return;
    }
    cmdSchEdit_Click();
}

void frmSchedule::cmdSchEdit_Click()
{
    // Each step goes on after a failing one, which is logged and shown.
    const auto step = [](const std::function<void()>& statement) {
        Dialogs::reportedStep(QStringLiteral("frmSchedule cmdSchEdit_Click"), statement);
    };
    // A schedule gone meanwhile leaves the form as it was.
    if (const std::optional<Store::ScheduleId> schedule = selectedScheduleId())
        step([&] { m_record = Class1().GetSchToEdit(*schedule).value_or(m_record); });
    // Its article's own item, whatever other article has the same title.
    m_articleId = m_record.intArtId;
    // findData gives -1 when no item holds the id, which leaves the combo showing no item.
    Combo1->setCurrentIndex(Combo1->findData(QVariant::fromValue(m_articleId)));
    DTPicker1->setDate(m_record.dtStartDate);
    // dtTime is read as "HH:MM:SS" followed by the marker; "09:30:00 PM" gives "09:30:00" and
    // "PM".
    txtTime->setText(m_record.dtTime.left(8));
    cmbAmPm->setCurrentText(m_record.dtTime.right(2));

    const QStringList ids = m_record.strDirId.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = ListView1->topLevelItem(row);
        const QString id = item->data(0, idRole).value<Store::DirectoryId>().toString();
        // Ticks exactly the stored directories and unticks all others.
        item->setCheckState(0, ids.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    // Back on the first page, Done saves while m_record still holds this schedule's id.
    showTab(0);
}

void frmSchedule::imgDelete_Click()
{
    if (lvArtSchedule->topLevelItemCount() == 0) {
        // With an empty list the question is still asked, and only a Yes then says there is
        // nothing to delete.
        if (Messages::askYesNo(QStringLiteral("Do you want to delete the schedule?")))
            Messages::showOk(QStringLiteral("There is no schedule to delete."));
        return;
    }
    // The question names the schedule it deletes: its article and when it is due.
    const std::optional<Store::ScheduleId> schedule = selectedScheduleId();
    // The schedule must still be in m_pending, so that the question can name its title and due
    // time.
    const std::optional<Store::Schedule> listed = schedule ? pendingSchedule(*schedule) : std::nullopt;
    if (!listed) {
        Messages::showOk(QStringLiteral("Please select a schedule to delete."));
        return;
    }
    if (!Messages::askYesNo(QStringLiteral("Do you want to delete the schedule of \"%1\" due %2?")
                                .arg(cell(listed->articleTitle), cell(listed->nextSchedule))))
        return;
    // The delete and the reread are separate steps, so a failed delete still refreshes the pending
    // list.
    Dialogs::reportedStep(QStringLiteral("frmSchedule DeleteSchedule"), [&] { Class1().DeleteSchedule(*schedule); });
    Dialogs::reportedStep(
        QStringLiteral("frmSchedule GetSchDetails"), [this] { m_pending = Class1().GetSchDetails(); });
    showPending();
    // Ends any edit in progress, so the next Done adds a new schedule rather than replacing one
    // that may be the deleted one.
    m_record.intSchId = Store::ScheduleId();
}

void frmSchedule::imgClose_Click()
{
    m_submitter.enableWindows();
    // Calls the base reject directly, because the override below calls this method.
    PopupDialog::reject();
    // Runs after the dialog is closed: a minimised main window gets its normal state back.
    m_submitter.restoreMainWindow();
}

void frmSchedule::reject()
{
    imgClose_Click();
}

bool frmSchedule::eventFilter(QObject* watched, QEvent* event)
{
    // Space ticks or unticks the highlighted row, whichever of its cells is current: the box is
    // in the first, and a click on the name makes the name's cell current.
    if (watched != ListView1 || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space || !ListView1->currentItem())
        return PopupDialog::eventFilter(watched, event);
    QTreeWidgetItem* row = ListView1->currentItem();
    // Returning true consumes the Space, so the view does not handle it as well.
    row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

// Owned by the schedule window, which it keeps so that Yes can close that window too.
frmScheduledArticle::frmScheduledArticle(Dialogs::SubmitterDialogHost& submitter, QDialog* scheduleWindow)
    : PopupDialog(scheduleWindow)
    , m_submitter(submitter)
    , m_scheduleWindow(scheduleWindow)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6690), Twips::toPixels(2400));
    lblMsg = Twips::place(
        new QLabel(QStringLiteral("Do you want to exit from this window?"), this), "lblMsg", 1725, 840, 3255, 240);
    setTitleStrip(QStringLiteral("Velloric"));
    // The label takes the width of its text, centred where it was designed.
    lblMsg->adjustSize();
    // Centres on the designed box: 1725 + 3255 / 2 = 3352 twips in pixels, less half of the
    // label's fitted width.
    lblMsg->move(Twips::toPixels(1725 + 3255 / 2) - lblMsg->width() / 2, lblMsg->y());
    imgYes
        = m_buttons.add("imgYes", 2486, 1680, 870, 480, QStringLiteral("btn_yes.bmp"), QStringLiteral("btn_yes_r.bmp"));
    imgNo = m_buttons.add("imgNo", 3484, 1680, 720, 480, QStringLiteral("btn_no.bmp"), QStringLiteral("btn_no_r.bmp"));
    imgClose = m_buttons.addClose(6200);
    imgYes->setAccessibleName(QStringLiteral("Yes"));
    imgNo->setAccessibleName(QStringLiteral("No"));
    m_buttons.finish();
    m_buttons.onClick(imgYes, [this] { CloseScheduleWindows(); });
    // No and the cross close only this question; the schedule window stays open for another
    // schedule.
    m_buttons.onClick(imgNo, [this] { reject(); });
    m_buttons.onClick(imgClose, [this] { reject(); });
}

void frmScheduledArticle::CloseScheduleWindows()
{
    // Closes this question first, then enables the windows, ends the schedule window as Accepted
    // and restores the main window, the same order as frmSchedule::imgClose_Click.
    accept();
    m_submitter.enableWindows();
    m_scheduleWindow->done(QDialog::Accepted);
    m_submitter.restoreMainWindow();
}

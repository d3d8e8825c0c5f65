/*
 * Tests the schedule window frmSchedule against a seeded database: filling its lists, the checks
 * Done makes before storing, storing, editing and deleting schedules, the log-on entry that starts
 * the companion program, and that a stored time runs in the scheduler's pass from its exact second
 * on. A TestClock fixes the present, which the window and the pass read. store() and
 * answerQuestion() drive Done and answer the question that follows a stored schedule from a
 * zero-delay timer, since that question runs modally. The fixture points XDG_CONFIG_HOME into the
 * test folder while it lives and restores the old value afterwards.
 */
#include "DialogFixture.h"
#include "LogOnStart.h"

#include "dialogs/CompanionStart.h"
#include "dialogs/frmSchedule.h"
#include "platform/ErrorLog.h"
#include "platform/Registry.h"
#include "platform/Wait.h"
#include "runner/SchedulerPass.h"
#include "store/Connections.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/TestClock.h"
#include "tests/support/TextLists.h"
#include "tests/support/WaitNoteWatch.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The clock has milliseconds, as the real one has.
const QDateTime present(QDate(2026, 12, 14), QTime(13, 15, 42, 500));

// Two articles, three directories offered for scheduling (listed by name: Alpha, Seven,
// Twelve), one schedule still to run and one already run.
class frmScheduleTest : public DialogTest {
protected:
    // Schedule 40 sends the second article to directories 12 and 7 and is still pending; schedule
    // 41 sent the first article to directory 3 and is done, its reached names kept with a leading
    // comma.
    frmScheduleTest()
        : m_configHome(qgetenv("XDG_CONFIG_HOME"))
    {
        // The autostart entry goes into this test's own folder.
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
        first = addArticle(QStringLiteral("First"));
        second = addArticle(QStringLiteral("Second"));
        for (auto [id, name] : { std::pair { 12, "Twelve" }, { 7, "Seven" }, { 3, "Alpha" } })
            addDirectory({ id, QString::fromLatin1(name), {}, {}, {}, {}, {}, {}, true });
        sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone, "
                           "strDirDone) values (40, ?, '12,7', '2026-12-20', '09:30:00 PM', 0, null), "
                           "(41, ?, '3', '2026-12-01', '08:00:00 AM', 1, ',Alpha')"),
            { second, first });
        submitter.FillArticleCombo();
        submitter.Combo1_Click();
    }
    ~frmScheduleTest() override
    {
        // window_ is a QPointer, so a window deleted elsewhere leaves it null and this delete does
        // nothing.
        delete window_;
        qputenv("XDG_CONFIG_HOME", m_configHome);
    }

    frmSchedule& open()
    {
        window_ = new frmSchedule(submitter);
        window_->show();
        return *window_;
    }
    static QStringList column(QTreeWidget* list, int column)
    {
        QStringList cells;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            cells.append(list->topLevelItem(row)->text(column));
        return cells;
    }
    static void tick(frmSchedule& w, std::initializer_list<int> rows)
    {
        // Ticking sets column 0's check state; rows follow the list's name order, Alpha, Seven,
        // Twelve, not their ids.
        for (int row : rows)
            w.ListView1->topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    static QList<int> ticked(frmSchedule& w)
    {
        QList<int> rows;
        for (int row = 0; row < w.ListView1->topLevelItemCount(); ++row) {
            if (w.ListView1->topLevelItem(row)->checkState(0) == Qt::Checked)
                rows.append(row);
        }
        return rows;
    }
    // Answers the question that follows a stored schedule, and says whether it came.
    static void answerQuestion(bool yes, bool* asked)
    {
        // The timer fires once the question's own event loop runs; when the active modal widget is
        // not the question, `asked` stays false and nothing is clicked.
        QTimer::singleShot(0, [yes, asked] {
            auto* question = qobject_cast<frmScheduledArticle*>(QApplication::activeModalWidget());
            *asked = question != nullptr;
            if (question)
                emit(yes ? question->imgYes : question->imgNo)->clicked();
        });
    }
    Db::Row schedule(qint64 id)
    {
        // Reads one schedule by id; the tests pass only ids they have seeded or just stored.
        return sql(QStringLiteral("select intArtId, strDirId, dtStartDate, dtTime, bitArtDone from tSchedule "
                                  "where intId = ?"),
            { id })
            .rows.first();
    }

    // Ticks the first directory and stores a schedule for `typed` and `amPm` on `date`.
    void store(frmSchedule& w, const QDate& date, const QString& typed, const QString& amPm)
    {
        // Clears earlier messages, so a test can compare the whole list after this store.
        messages.shown.clear();
        w.DTPicker1->setDate(date);
        tick(w, { 0 });
        w.txtTime->setText(typed);
        w.cmbAmPm->setCurrentText(amPm);
        bool asked = false;
        // No keeps the window open for the next store.
        answerQuestion(false, &asked);
        w.imgDone_Click();
    }
    // Trevalle's pass over the schedules: the article ids it runs, in order.
    QList<Store::ArticleId> runPass()
    {
        // The lambda records each article the pass runs and answers with an empty Outcome.
        // runArticles is not cleared here, so callers clear it, and passes made without clearing
        // add up.
        Runner::SchedulerPass([this](Store::ScheduleId, Store::ArticleId articleId, const QList<Store::IdName>&) {
            runArticles.append(articleId);
            return Runner::SchedulerPass::Outcome {};
        }).pass();
        return runArticles;
    }

    TestClock clock { present };
    qint64 first = 0;
    qint64 second = 0;
    QList<Store::ArticleId> runArticles;

private:
    QByteArray m_configHome;
    QPointer<frmSchedule> window_;
};

TEST_F(frmScheduleTest, LoadFillsTheFormAndBothLists)
{
    // A run that broke off after sending the forms of Alpha and of a directory gone since, and
    // one that could not open Twelve since the keyring lost its password.
    sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone, "
                       "strDirDone) values (42, ?, '12,7,3,99', '2026-12-02', '08:00:00 AM', 1, ',Seven,Twelve'), "
                       "(43, ?, '3', '2026-12-03', '08:00:00 AM', 1, null), "
                       "(44, ?, '12,7', '2026-12-04', '08:00:00 AM', 1, ',Seven')"),
        { first, first, first });
    // tScheduleDir holds each directory's state per schedule; 'interrupted' and 'login gone'
    // become the two long notes in the reports column, and directory 99 has no name, so its id is
    // shown.
    sql(QStringLiteral("insert into tScheduleDir (intSchId, intDirId, strState) values (42, 7, 'submitted'), "
                       "(42, 3, 'interrupted'), (42, 99, 'interrupted'), (43, 3, 'interrupted'), "
                       "(44, 12, 'login gone'), (44, 7, 'submitted')"));
    frmSchedule& w = open();
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("First"));
    EXPECT_EQ(w.scheduleArticleId(), Store::ArticleId(first));
    // Directories are listed by name, so their ids read 3, 7, 12 in row order.
    EXPECT_EQ(column(w.ListView1, 2), texts({ "Alpha", "Seven", "Twelve" }));
    EXPECT_TRUE(ticked(w).isEmpty());
    QList<Store::DirectoryId> rowIds;
    for (int row = 0; row < w.ListView1->topLevelItemCount(); ++row)
        rowIds.append(w.ListView1->topLevelItem(row)->data(0, Qt::UserRole).value<Store::DirectoryId>());
    EXPECT_EQ(
        rowIds, (QList<Store::DirectoryId> { Store::DirectoryId(3), Store::DirectoryId(7), Store::DirectoryId(12) }));
    // Only the pending schedule 40 is listed here; the done ones, 41 to 44, appear only in the
    // reports list.
    EXPECT_EQ(column(w.lvArtSchedule, 1), texts({ "40" }));
    EXPECT_EQ(column(w.lvArtSchedule, 3), texts({ "Second" }));
    EXPECT_EQ(column(w.lvArtSchedule, 4), texts({ "2026-12-20 21:30:00" }));
    // Sorted first, since the order of reports is not checked. Schedule 41 reports just Alpha from
    // its reached names; 42 adds the interrupted ones, Alpha and 99, after its reached names.
    QStringList reached = column(w.ListView2, 5);
    reached.sort();
    EXPECT_EQ(reached,
        texts({ "Alpha", "Seven, Twelve; may have received it (the run broke off): Alpha, 99",
            "Seven; not sent, its stored password is no longer in the keyring (enter it again in the directory's "
            "login and schedule anew): Twelve",
            "may have received it (the run broke off): Alpha" }));
    EXPECT_EQ(w.DTPicker1->date(), present.date());
    // The present 13:15:42.500 shows as 01:15:42 with PM; the milliseconds are dropped.
    EXPECT_EQ(w.txtTime->text(), QStringLiteral("01:15:42"));
    EXPECT_EQ(w.cmbAmPm->currentText(), QStringLiteral("PM"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.imgSchTab0->picture(), QStringLiteral("schedule_rollover.bmp"));
}

// The Reports list's captions show whole ("Article Titl" was cut).
TEST_F(frmScheduleTest, TheReportsListShowsEachCaptionWhole)
{
    frmSchedule& w = open();
    // Tab 2 is shown first, so the reports list is laid out before its sections are measured.
    w.showTab(2);
    QHeaderView* header = w.ListView2->header();
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = w.ListView2->headerItem()->text(column);
        if (caption.isEmpty() || header->isSectionHidden(column))
            continue;
        // sectionSizeHint is the width the caption needs; empty and hidden sections are skipped.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << caption.toStdString();
    }
}

TEST_F(frmScheduleTest, EachTabShowsOnlyItsOwnButtons)
{
    frmSchedule& w = open();
    const auto shown = [&w] {
        // The order is Done, Edit, Delete.
        return QList<bool> { !w.imgDone->isHidden(), !w.imgEdit->isHidden(), !w.imgDelete->isHidden() };
    };
    EXPECT_EQ(shown(), (QList<bool> { true, false, false })) << "on opening";
    w.showTab(1);
    EXPECT_EQ(shown(), (QList<bool> { false, true, true }));
    w.showTab(2);
    EXPECT_EQ(shown(), (QList<bool> { false, false, false }));
    w.showTab(0);
    EXPECT_EQ(shown(), (QList<bool> { true, false, false }));
}

TEST_F(frmScheduleTest, DoneChecksTicksThenTheTimeThenThePast)
{
    struct Case {
        bool tick;
        const char* time;
        const char* amPm;
        const char* message;
        const char* timeAfter;
    };
    // The time's message says what a valid time is, not only its digits.
    const char* const invalidTime = "Please enter a valid time of day as HH:MM:SS on the 12-hour clock, with two "
                                    "digits each (for example 09:30:00), and choose AM or PM.";
    // The checks come in this order: with no tick the directory message comes even for a bad time,
    // which then stays unpadded. Padding comes before the shape check, so "9:5:00" is left as
    // "09:5:00" though refused. Past is judged to the second: 1:15:41 PM is one second before the
    // present 13:15:42 and is refused, and 12:59:59 AM is 00:59:59, past as well.
    const Case cases[] = {
        { false, "bad", "AM", "Please select at least 1 directory.", "bad" },
        { true, "9:5:00", "PM", invalidTime, "09:5:00" },
        { true, "13:00:00", "AM", invalidTime, "13:00:00" },
        { true, "09: 5:00", "PM", invalidTime, "09: 5:00" },
        { true, "+9:30:00", "PM", invalidTime, "+9:30:00" },
        { true, "09:5:000", "PM", invalidTime, "09:5:000" },
        { true, "-0:30:00", "PM", invalidTime, "-0:30:00" },
        { true, "1:15:41", "PM", "Article Scheduling is not possible for past time.", "01:15:41" },
        { true, "12:59:59", "AM", "Article Scheduling is not possible for past time.", "12:59:59" },
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        // A window that is never shown is enough for Done's checks.
        frmSchedule w(submitter);
        if (c.tick)
            tick(w, { 1 });
        w.txtTime->setText(QString::fromLatin1(c.time));
        w.cmbAmPm->setCurrentText(QString::fromLatin1(c.amPm));
        w.imgDone_Click();
        EXPECT_EQ(messages.shown, QStringList { QString::fromLatin1(c.message) }) << c.time;
        EXPECT_EQ(w.txtTime->text(), QString::fromLatin1(c.timeAfter));
        EXPECT_EQ(ticked(w).size(), c.tick ? 1 : 0) << "the form keeps what was chosen";
    }
    // No case stored anything: the two seeded schedules remain.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 2);
}

TEST_F(frmScheduleTest, DoneStoresTheScheduleRegistersTheCompanionAndResetsTheForm)
{
    frmSchedule& w = open();
    w.Combo1->setCurrentIndex(1);
    w.Combo1_Click();
    // Twelve and Seven are ticked out of order; strDirId keeps the list's order, 7 then 12.
    tick(w, { 2, 1 });
    w.txtTime->setText(QStringLiteral(" 1:15:42 ")); // the present second itself
    w.cmbAmPm->setCurrentText(QStringLiteral("PM"));
    bool asked = false;
    answerQuestion(false, &asked);
    w.imgDone_Click();

    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." }));
    const qint64 id = scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    ASSERT_GT(id, 41);
    const Db::Row row = schedule(id);
    EXPECT_EQ(row.integer(QStringLiteral("intArtId")), second);
    EXPECT_EQ(row.text(QStringLiteral("strDirId")), QStringLiteral("7,12")) << "list order";
    EXPECT_EQ(row.text(QStringLiteral("dtTime")), QStringLiteral("01:15:42 PM"));
    EXPECT_EQ(row.date(QStringLiteral("dtStartDate")), present.date());
    // The new schedule is listed first, then 40.
    EXPECT_EQ(column(w.lvArtSchedule, 1), (QStringList { QString::number(id), QStringLiteral("40") }));
    EXPECT_TRUE(ticked(w).isEmpty());
    EXPECT_EQ(w.txtTime->text(), QString());
    EXPECT_EQ(w.cmbAmPm->currentText(), QStringLiteral("PM")) << "the half of the day stays";
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Second"));
    EXPECT_TRUE(w.isVisible()) << "No leaves the window open";
    // The first store wrote the companion's autostart entry; a line appended to it marks this
    // copy.
    QFile entry(Registry::autostartEntryPath(Dialogs::companionStart().entryName));
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("# kept\n"); // an entry that starts Trevalle already is not written again
    entry.close();

    tick(w, { 0 });
    w.txtTime->setText(QStringLiteral("11:00:00"));
    w.cmbAmPm->setCurrentText(QStringLiteral("PM"));
    // This time the question is answered Yes.
    answerQuestion(true, &asked);
    w.imgDone_Click();
    EXPECT_FALSE(w.isVisible()) << "Yes closes the schedule window too";
    EXPECT_EQ(messages.shown.size(), 2);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The mark survives, so the second store left the existing entry as it was.
    EXPECT_TRUE(entry.readAll().endsWith("# kept\n"));
    // Over both stores the submitter was enabled once and restored once.
    EXPECT_EQ(submitter.enables, 1);
    EXPECT_EQ(submitter.restores, 1);
}

// The log-on start of a folder named by VELLORIC_HOME (the way to keep a second set of data):
// the entry that storing a schedule writes starts Trevalle on that folder, whatever the
// environment of the session that runs it, and the entries of other folders stay.
TEST_F(frmScheduleTest, TheLogOnStartRunsTrevalleOnTheFolderThatHoldsTheSchedule)
{
    const Dialogs::CompanionStart start = Dialogs::companionStart();
    // A different name keeps the entry under test apart from the one written below.
    ASSERT_NE(start.entryName, QStringLiteral("Korvath"));
    // An entry of another folder, which storing must leave exactly as it is.
    folder.write(QStringLiteral("config/autostart/Korvath.desktop"), "[Desktop Entry]\nExec=\"/elsewhere/Trevalle\"\n");
    frmSchedule& w = open();
    store(w, present.date().addDays(1), QStringLiteral("10:00:00"), QStringLiteral("AM"));
    ASSERT_EQ(messages.shown.value(0), QStringLiteral("Your submission has been scheduled successfully."));

    // execWords splits the entry's Exec line into words; four are expected, the second being the
    // --chdir option that names this program's folder.
    QStringList command = execWords(folder.read(QStringLiteral("config/autostart/%1.desktop").arg(start.entryName)));
    const QString fromHere = QStringLiteral("--chdir=") + QCoreApplication::applicationDirPath();
    ASSERT_EQ(command.size(), 4) << command.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(command.at(1), fromHere) << "the Trevalle beside this program";
    EXPECT_EQ(folder.read(QStringLiteral("config/autostart/Korvath.desktop")),
        "[Desktop Entry]\nExec=\"/elsewhere/Trevalle\"\n")
        << "the default folder's entry stays";

    // Run as log-on runs it: this build's Trevalle, in a session that knows no VELLORIC_HOME.
    command[1] = QStringLiteral("--chdir=") + QFileInfo(QStringLiteral(TREVALLE_EXECUTABLE)).absolutePath();
    // The home variable and the display settings are removed, so the started program has only its
    // command line to find the folder.
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "VELLORIC_HOME", "QT_QPA_PLATFORM", "DISPLAY" })
        session.remove(QString::fromLatin1(name));
    QProcess trevalle;
    trevalle.setProcessEnvironment(session);
    trevalle.setProcessChannelMode(QProcess::ForwardedChannels);
    // The first word is the program and the rest are its arguments, with --chdir pointed above at
    // this build's companion.
    trevalle.start(command.first(), command.mid(1));
    ASSERT_TRUE(trevalle.waitForStarted(10000));
    const auto held = [&] { return heldByTrevalle(folder.path()); };
    // Polls for up to 30 seconds until the folder is reported held or the process stops running.
    EXPECT_TRUE(waitWhile([&] { return !held() && trevalle.state() == QProcess::Running; }, 30000));
    EXPECT_TRUE(held()) << "Trevalle does not work on the schedule's folder";
    // Killed either way, so the process does not outlive the test.
    trevalle.kill();
    trevalle.waitForFinished(10000);
}

TEST_F(frmScheduleTest, WhatTheWindowAcceptsTrevalleRunsFromItsSecondOn)
{
    struct Case {
        const char* typed;
        const char* amPm;
        QDate date;
        QDateTime due;
    };
    const QDate today = present.date();
    // The present is 13:15:42.500, so the first due time lies half a second back yet passes, since
    // the present second itself is accepted. 12:00:00 AM tomorrow is midnight, and 00:05:00 PM is
    // 12:05.
    const Case cases[] = {
        { " 1:15:42 ", "PM", today, QDateTime(today, QTime(13, 15, 42)) }, // the present second
        { "9:30:00", "PM", today, QDateTime(today, QTime(21, 30, 0)) },
        { "12:00:00", "AM", today.addDays(1), QDateTime(today.addDays(1), QTime(0, 0, 0)) },
        { "00:05:00", "PM", today.addDays(1), QDateTime(today.addDays(1), QTime(12, 5, 0)) },
    };
    frmSchedule& w = open();
    for (const Case& c : cases) {
        // Reset each case, since the checks below move the clock.
        clock.wall = present;
        store(w, c.date, QString::fromLatin1(c.typed), QString::fromLatin1(c.amPm));
        ASSERT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." })) << c.typed;
        EXPECT_TRUE(column(w.lvArtSchedule, 4).contains(c.due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))))
            << c.typed << " is listed with its due time";

        runArticles.clear();
        // One millisecond before the due time nothing runs; at the due time the first article runs
        // once.
        clock.wall = c.due.addMSecs(-1);
        EXPECT_TRUE(runPass().isEmpty()) << c.typed;
        clock.wall = c.due;
        EXPECT_EQ(runPass(), QList { Store::ArticleId(first) }) << c.typed;
    }
}

// New York's clocks jump from 02:00 to 03:00 on 8 March 2026 and go back from 02:00 to 01:00
// on 1 November.
TEST_F(frmScheduleTest, OnTheNightsTheClocksChangeATimeIsAcceptedAndRunsOnce)
{
    ScopedTimeZone zone("America/New_York");
    // The night the clocks jump forward; at 01:00, 02:30 AM that night does not exist on the
    // clock, yet storing it is accepted.
    clock.wall = QDateTime(QDate(2026, 3, 8), QTime(1, 0, 0));
    frmSchedule& w = open();
    store(w, QDate(2026, 3, 8), QStringLiteral("02:30:00"), QStringLiteral("AM"));
    EXPECT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." }));
    clock.wall = QDateTime(QDate(2026, 3, 8), QTime(1, 59, 59));
    EXPECT_TRUE(runPass().isEmpty());
    // One second after 01:59:59 the clock reads 03:00:00, and the schedule is due then.
    clock.wall = clock.wall.addSecs(1);
    EXPECT_EQ(clock.wall.time(), QTime(3, 0, 0));
    EXPECT_EQ(runPass().size(), 1) << "due when the clocks jump";

    // 05:10 UTC is 01:10 on the first pass through the repeated hour.
    clock.wall = QDateTime(QDate(2026, 11, 1), QTime(5, 10, 0), Qt::UTC).toLocalTime(); // 01:10, the first time
    store(w, QDate(2026, 11, 1), QStringLiteral("01:30:00"), QStringLiteral("AM"));
    EXPECT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." }));
    runArticles.clear();
    // 25 passes five minutes apart cover two hours from 01:10, crossing 01:30 on both passes
    // through the repeated hour; the article must run once, not twice.
    for (int minutes = 0; minutes <= 120; minutes += 5) {
        runPass();
        clock.advance(5 * 60 * 1000);
    }
    EXPECT_EQ(runArticles.size(), 1) << "the repeated hour runs it once";
}

TEST_F(frmScheduleTest, EditLoadsTheScheduleAndDoneReplacesItInsteadOfAddingOne)
{
    frmSchedule& w = open();
    // Tab 1 shows Edit; Edit loads the list's current schedule, here the only one, 40.
    w.imgSchTab1->clicked();
    w.imgEdit_Click();
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Second"));
    EXPECT_EQ(w.scheduleArticleId(), Store::ArticleId(second));
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 12, 20));
    EXPECT_EQ(w.txtTime->text(), QStringLiteral("09:30:00"));
    EXPECT_EQ(w.cmbAmPm->currentText(), QStringLiteral("PM"));
    // Seven and Twelve are rows 1 and 2.
    EXPECT_EQ(ticked(w), (QList<int> { 1, 2 }));

    w.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    w.txtTime->setText(QStringLiteral("10:45:00"));
    bool asked = false;
    answerQuestion(false, &asked);
    w.imgDone_Click();

    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 2);
    EXPECT_EQ(schedule(40).text(QStringLiteral("dtTime")), QStringLiteral("10:45:00 PM"));
    // With Seven unticked only directory 12 is stored, in the same row 40.
    EXPECT_EQ(schedule(40).text(QStringLiteral("strDirId")), QStringLiteral("12"));
    EXPECT_TRUE(w.record().intSchId.isNull()) << "the next Done adds a new schedule";
}

// Two directories of one name: the schedule holds the ticked one's id, and an edit ticks that
// row only.
TEST_F(frmScheduleTest, ATickedDirectoryIsStoredByItsIdNotItsName)
{
    // Ids 10 and 11, both named alike, sort between Alpha and Seven.
    for (const int id : { 10, 11 })
        addDirectory({ id, QStringLiteral("Same Name"), {}, {}, {}, {}, {}, {}, true });
    frmSchedule& w = open();
    ASSERT_EQ(column(w.ListView1, 2), texts({ "Alpha", "Same Name", "Same Name", "Seven", "Twelve" }));
    w.DTPicker1->setDate(QDate(2026, 12, 21));
    // Row 2 is the directory with id 11, as the stored strDirId shows.
    w.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
    w.txtTime->setText(QStringLiteral("10:00:00"));
    bool asked = false;
    answerQuestion(false, &asked);
    w.imgDone_Click();
    const QVariant stored = scalar(QStringLiteral("select max(intId) as v from tSchedule"));
    EXPECT_EQ(schedule(stored.toLongLong()).text(QStringLiteral("strDirId")), QStringLiteral("11"));

    // findItems matches the id in column 1, so Edit acts on the schedule just stored.
    w.lvArtSchedule->setCurrentItem(w.lvArtSchedule->findItems(stored.toString(), Qt::MatchExactly, 1).value(0));
    w.imgEdit_Click();
    EXPECT_EQ(ticked(w), QList<int> { 2 });
}

TEST_F(frmScheduleTest, DeleteAsksFirstAndEditOrDeleteOfAnEmptyListSaySo)
{
    frmSchedule& w = open();
    // answerYesNo sets the reply to the next yes/no question; with No the list keeps its row.
    messages.answerYesNo(false);
    w.imgDelete_Click();
    EXPECT_EQ(w.lvArtSchedule->topLevelItemCount(), 1);
    // The question names the schedule: its article and when it is due.
    EXPECT_EQ(messages.shown, texts({ "Do you want to delete the schedule of \"Second\" due 2026-12-20 21:30:00?" }));

    messages.answerYesNo(true);
    w.imgDelete_Click();
    EXPECT_EQ(w.lvArtSchedule->topLevelItemCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule where intId = 40")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 1) << "the run one stays";

    // With the list empty, Delete still asks before saying there is nothing to delete, while Edit
    // says so at once.
    messages.shown.clear();
    messages.answerYesNo(true);
    w.imgDelete_Click();
    w.imgEdit_Click();
    EXPECT_EQ(messages.shown,
        texts({ "Do you want to delete the schedule?", "There is no schedule to delete.",
            "There is no schedule to edit." }));
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

// A list whose rows are there but none is chosen: Delete says so and deletes nothing.
TEST_F(frmScheduleTest, DeleteWithoutAChosenScheduleSaysSoAndDeletesNothing)
{
    frmSchedule& w = open();
    w.imgSchTab1->clicked();
    // The row stays in the list, but none is chosen.
    w.lvArtSchedule->setCurrentItem(nullptr);
    emit w.imgDelete->clicked();
    EXPECT_EQ(messages.shown, texts({ "Please select a schedule to delete." }));
    EXPECT_TRUE(messages.unexpected.isEmpty());
    EXPECT_EQ(w.lvArtSchedule->topLevelItemCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 2);
}

// After a stored afternoon schedule, the next time typed without touching AM/PM is an
// afternoon time too, not a morning one already past.
TEST_F(frmScheduleTest, TheNextScheduleKeepsTheHalfOfTheDayOfTheLastOne)
{
    frmSchedule& w = open();
    store(w, present.date(), QStringLiteral("02:00:00"), QStringLiteral("PM"));
    ASSERT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." }));

    messages.shown.clear();
    tick(w, { 1 });
    w.txtTime->setText(QStringLiteral("03:00:00"));
    bool asked = false;
    answerQuestion(false, &asked);
    // AM/PM was left untouched, so the PM of the last store stays and 3:00 PM is stored rather
    // than a past 3:00 AM.
    emit w.imgDone->clicked();
    EXPECT_EQ(messages.shown, texts({ "Your submission has been scheduled successfully." }));
    const qint64 id = scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    EXPECT_EQ(schedule(id).text(QStringLiteral("dtTime")), QStringLiteral("03:00:00 PM"));
}

// Two directories of one name show their sites, each row's address is its tooltip, and Space
// ticks and unticks the highlighted row as a click on its box does.
TEST_F(frmScheduleTest, DirectoriesOfOneNameShowTheirSitesAndSpaceTicksARow)
{
    addDirectory(
        { 10, QStringLiteral("Same Name"), QStringLiteral("http://one.example/submit"), {}, {}, {}, {}, {}, true });
    addDirectory(
        { 11, QStringLiteral("Same Name"), QStringLiteral("http://two.example/submit"), {}, {}, {}, {}, {}, true });
    frmSchedule& w = open();
    // Rows of one name get the host of their address in brackets.
    ASSERT_EQ(column(w.ListView1, 2),
        texts({ "Alpha", "Same Name (one.example)", "Same Name (two.example)", "Seven", "Twelve" }));
    EXPECT_EQ(w.ListView1->topLevelItem(2)->toolTip(2), QStringLiteral("http://two.example/submit"));

    w.activateWindow();
    w.ListView1->setFocus();
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(2), 2); // as a click on its name leaves it
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_EQ(ticked(w), QList<int> { 2 });
    // Down moves to row 3 and Space ticks it; Space again unticks it.
    QTest::keyClick(w.ListView1, Qt::Key_Down);
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_EQ(ticked(w), (QList<int> { 2, 3 }));
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_EQ(ticked(w), QList<int> { 2 });
}

// Trevalle sends a stored schedule once per row: a directory that a pending schedule already
// sends the same article at the same moment is refused with a word, and nothing is stored.
// Another moment, or the schedule under edit itself, is stored.
TEST_F(frmScheduleTest, TheSameArticleToTheSameDirectoryAtTheSameMomentIsNotStoredTwice)
{
    frmSchedule& w = open();
    w.Combo1->setCurrentText(QStringLiteral("Second"));
    w.Combo1_Click();
    const auto tryToStore = [&](const QString& time) {
        messages.shown.clear();
        w.DTPicker1->setDate(QDate(2026, 12, 20));
        tick(w, { 0, 2 }); // Alpha and Twelve; schedule 40 sends Second to Twelve and Seven
        w.txtTime->setText(time);
        w.cmbAmPm->setCurrentText(QStringLiteral("PM"));
        bool asked = false;
        answerQuestion(false, &asked);
        w.imgDone_Click();
    };
    // 9:30 PM on that day is schedule 40's moment; Twelve is in both, so the store is refused and
    // only Twelve is named, Alpha being new to that moment.
    tryToStore(QStringLiteral("09:30:00"));
    EXPECT_EQ(messages.shown,
        texts({ "This article is already scheduled for 2026-12-20 09:30:00 PM to Twelve. Untick it or choose "
                "another time." }));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 2);
    EXPECT_EQ(ticked(w), (QList<int> { 0, 2 })) << "the form keeps the schedule";

    // One minute later is another moment, and it is stored.
    tryToStore(QStringLiteral("09:31:00"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 3);

    // The schedule under edit is replaced, not stored beside itself.
    w.lvArtSchedule->setCurrentItem(w.lvArtSchedule->findItems(QStringLiteral("40"), Qt::MatchExactly, 1).value(0));
    // Done on 40 unchanged does not clash with 40 itself; the count stays at three since 40 is
    // replaced.
    w.imgEdit_Click();
    bool asked = false;
    answerQuestion(false, &asked);
    w.imgDone_Click();
    EXPECT_TRUE(asked) << messages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 3);
}

TEST_F(frmScheduleTest, AScheduleThatIsNotStoredIsShownAndNeitherRegistersNorSaysSuccess)
{
    frmSchedule& w = open();
    sql(QStringLiteral("drop view vSchedule"));
    // With the view and the table gone, storing the schedule fails.
    sql(QStringLiteral("drop table tSchedule"));
    tick(w, { 0 });
    w.txtTime->setText(QStringLiteral("11:00:00"));
    w.cmbAmPm->setCurrentText(QStringLiteral("PM"));
    w.imgDone_Click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_NE(messages.shown.first(), QStringLiteral("Your submission has been scheduled successfully."));
    EXPECT_FALSE(QFile::exists(Registry::autostartEntryPath(Dialogs::companionStart().entryName)));
    EXPECT_EQ(ticked(w), QList<int> { 0 }) << "the form keeps the schedule";
    EXPECT_EQ(w.txtTime->text(), QStringLiteral("11:00:00"));
}

// Another program holds the database as Done is pressed: the window answers under the wait
// note meanwhile. A hold let go during the wait stores the schedule then. One that outlasts
// the wait, or a wait given up, is told in words a user understands, with the stored query
// and the driver's words in the error log only, and the form keeps what was entered: Done
// again, once the database is free, stores it.
TEST_F(frmScheduleTest, ASaveWhileAnotherProgramHoldsTheDatabaseKeepsTheWindowAnsweringAndTheForm)
{
    const auto schedules = [this] { return sql(QStringLiteral("select intId from tSchedule")).rows.size(); };
    for (const HoldCase& c : holdCases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        frmSchedule& w = open();
        const qsizetype before = schedules();
        const WaitNoteInstalled wait(folder, c.waitSeconds);
        std::optional<HeldDatabase> held(std::in_place, Store::OpenLocalConnection());
        // Hands the watch what c.whileShown makes of the hold, run while the wait note is up.
        WaitNoteWatch watch(c.whileShown(held));
        // The question after a stored schedule, answered No whenever it comes.
        int asked = 0;
        QTimer answer;
        // A 10 ms timer answers No whenever the question is the active modal widget, since it may
        // come only after a wait of unknown length.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* question = qobject_cast<frmScheduledArticle*>(QApplication::activeModalWidget())) {
                ++asked;
                emit question->imgNo->clicked();
            }
        });
        answer.start(10);

        tick(w, { 0 });
        w.txtTime->setText(QStringLiteral("11:00:00"));
        w.cmbAmPm->setCurrentText(QStringLiteral("PM"));
        w.imgDone_Click();

        EXPECT_GT(watch.timesSeen, 0) << "the window ran its events while it waited";
        EXPECT_TRUE(watch.busyPointer);
        EXPECT_EQ(WaitNoteWatch::shownNote(), nullptr) << "the note goes with the wait";
        EXPECT_EQ(schedules(), before + (c.outlastsTheWait() ? 0 : 1));
        // When the hold outlasts the wait, nothing is stored and no question came; releasing the
        // hold with reset() and pressing Done again stores the kept entry.
        if (c.outlastsTheWait()) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown.first(),
                QStringLiteral("The schedule could not be stored, since another program is using the database. "
                               "What you entered is kept, so you can try again."));
            const QByteArray log = folder.read(ErrorLog::fileName());
            EXPECT_TRUE(log.contains("proc_InsertSchedule")) << log.toStdString();
            EXPECT_TRUE(log.contains("database is locked")) << log.toStdString();
            EXPECT_EQ(ticked(w), QList<int> { 0 }) << "the form keeps the schedule";
            EXPECT_EQ(w.txtTime->text(), QStringLiteral("11:00:00"));
            EXPECT_EQ(asked, 0);

            held.reset();
            w.imgDone_Click();
            EXPECT_EQ(schedules(), before + 1);
        }
        // Either way the question came once, for the one schedule stored.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ticked(w), QList<int> {}) << "a stored schedule clears the form";
        // Removes all but the seeded 40 and 41, so each case starts from the same count.
        sql(QStringLiteral("delete from tSchedule where intId not in (40, 41)"));
        w.close();
    }
}

} // namespace

/*
 * Drives the store's schedule and history operations on the fixture's database and checks the rows
 * they leave in tSchedule, tScheduleDir and tHistory. The ScheduleTest helpers write one stored
 * schedule with the fixed id 40000 and build the entry the schedule window hands over for editing
 * that same id, with the time split from its half of the day. A schedule goes in through
 * AddSchedule, is listed as pending by GetSchDetails and read back for editing by GetSchToEdit.
 * UpdateSchArtStatus moves it to GetCompletedDetails, and DeleteSchedule removes it. Rows in
 * tScheduleDir, the run progress, limit which edits AddSchedule accepts.
 */
#include "StoreFixture.h"

#include "store/ScheduleProgress.h"
#include "store/ScheduleTime.h"

namespace {

using HistoryTest = StoreTest;

class ScheduleTest : public StoreTest {
protected:
    // The stored schedule 40000.
    void storeSchedule(qint64 article, const char* dirIds, const char* startDate, bool done)
    {
        // The id is fixed at 40000 because editOf always targets 40000, so each edit rewrites this
        // row. The bound values follow the placeholders in order: article, directory text, date,
        // done flag.
        sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                           "values (40000, ?, ?, ?, '10:00:00 AM', ?)"),
            { article, QString::fromLatin1(dirIds), QString::fromLatin1(startDate), done });
    }
    // An edit of it as the schedule window's Done hands it over, with `article` chosen.
    Store::ScheduleEntry editOf(qint64 article, const QString& dirIds, const QDate& date, const QString& time)
    {
        Store::ScheduleEntry schedule;
        schedule.intArtId = Store::ArticleId(article);
        schedule.intSchId = Store::ScheduleId(40000);
        schedule.strDirId = dirIds;
        schedule.dtStartDate = date;
        // Splits the window's "hh:mm:ss AP" text at fixed positions: characters 0 to 7 are the
        // time, and from index 9 on is the half of the day. For example, "12:30:00 PM" becomes
        // "12:30:00" and "PM". An empty text gives an empty time and an empty half.
        schedule.dtTime = time.left(8);
        schedule.strAmPm = time.mid(9);
        return schedule;
    }
};

// Puts the text fields in one fixed order, so a whole pending row is compared in a single check.
// The null checks skip the id by taking mid(1).
QStringList fields(const Store::Schedule& schedule)
{
    return { schedule.id.toString(), schedule.articleId, schedule.articleTitle, schedule.nextSchedule,
        schedule.directories };
}

TEST_F(HistoryTest, LinesComeBackInTheirColumnsAndNullStaysEmpty)
{
    // The quotes in the name and URL check that values are bound as parameters and come back
    // unchanged.
    Store::HistoryLine line { QStringLiteral("O'Brien's \"guide\""), QStringLiteral("http://d.example/?a='1'"),
        QStringLiteral("12/14/2026 1:05:09 PM"), QStringLiteral("Successfully Posted.") };
    EXPECT_TRUE(Class1().AddHistory(line));
    // Inserted directly with a null status, because AddHistory takes a full line; GetHistory must
    // return that null as a null text, not an empty one.
    sql(QStringLiteral("insert into tHistory (strArticleName, strDirectory, strDatetime, strStatus) "
                       "values ('B', 'http://e.example/', 'then', null)"));

    const QList<Store::HistoryLine> lines = Class1().GetHistory();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].articleName, line.articleName);
    EXPECT_EQ(lines[0].directory, line.directory);
    EXPECT_EQ(lines[0].dateTime, line.dateTime);
    EXPECT_EQ(lines[0].status, line.status);
    EXPECT_EQ(lines[1].articleName, QStringLiteral("B"));
    EXPECT_TRUE(lines[1].status.isNull());

    // A status of 251 characters must be refused with DbError rather than stored.
    line.status = QString(251, QLatin1Char('s'));
    EXPECT_THROW(Class1().AddHistory(line), DbError);
}

TEST_F(ScheduleTest, ANewScheduleIsStoredAndListedAsPending)
{
    const qint64 article = addArticle(QStringLiteral("It's \"here\""));
    Store::ScheduleEntry schedule;
    schedule.intArtId = Store::ArticleId(article);
    // The window's directory text starts with a comma, and the store drops it, so ",12,40000" is
    // kept as "12,40000".
    schedule.strDirId = QStringLiteral(",12,40000");
    schedule.dtStartDate = QDate(2026, 12, 20);
    schedule.dtTime = QStringLiteral("01:05:09");
    schedule.strAmPm = QStringLiteral("PM");
    EXPECT_TRUE(Class1().AddSchedule(schedule));

    const Db::Result stored = sql(QStringLiteral("select * from tSchedule"));
    ASSERT_EQ(stored.rows.size(), 1);
    const Db::Row& row = stored.rows.first();
    EXPECT_EQ(row.integer(QStringLiteral("intArtId")), article);
    EXPECT_EQ(row.text(QStringLiteral("strDirId")), QStringLiteral("12,40000"));
    EXPECT_EQ(row.text(QStringLiteral("dtStartDate")), QStringLiteral("2026-12-20"));
    // The stored time is the time, one blank and the half of the day.
    EXPECT_EQ(row.text(QStringLiteral("dtTime")), QStringLiteral("01:05:09 PM"));
    EXPECT_FALSE(row.flag(QStringLiteral("bitArtDone")));

    const QList<Store::Schedule> pending = Class1().GetSchDetails();
    ASSERT_EQ(pending.size(), 1);
    // The listed due time is on the 24-hour clock: 01:05:09 PM on 2026-12-20 becomes "2026-12-20
    // 13:05:09".
    EXPECT_EQ(fields(pending[0]),
        (QStringList { QString::number(row.integer(QStringLiteral("intId"))), QString::number(article),
            QStringLiteral("It's \"here\""), QStringLiteral("2026-12-20 13:05:09"), QStringLiteral("12,40000") }));
}

TEST_F(ScheduleTest, TheDueTimeFollowsTheTwelveHourClock)
{
    struct Case {
        const char* time;
        const char* due;
    };
    // 12 AM is hour 0 and 12 PM is hour 12. A time that cannot be read lists a null due text,
    // because fromLatin1(nullptr) is null.
    const Case cases[] = {
        { "12:30:00 AM", "2026-12-20 00:30:00" },
        { "12:30:00 PM", "2026-12-20 12:30:00" },
        { "01:05:09 PM", "2026-12-20 13:05:09" },
        { "11:59:59 PM", "2026-12-20 23:59:59" },
        { "not a time", nullptr },
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("delete from tSchedule"));
        sql(QStringLiteral("insert into tSchedule (intArtId, dtStartDate, dtTime) values (1, '2026-12-20', ?)"),
            { QString::fromLatin1(c.time) });
        const QList<Store::Schedule> pending = Class1().GetSchDetails();
        ASSERT_EQ(pending.size(), 1);
        EXPECT_EQ(pending[0].nextSchedule, QString::fromLatin1(c.due)) << c.time;
    }
    EXPECT_EQ(Store::ScheduleTime::dueFromCell(QStringLiteral("2026-12-20 13:05:09")),
        QDateTime(QDate(2026, 12, 20), QTime(13, 5, 9)));
    // A cell that is not a date and time, such as "-", gives an invalid QDateTime.
    EXPECT_FALSE(Store::ScheduleTime::dueFromCell(QStringLiteral("-")).isValid());
}

TEST_F(ScheduleTest, EditingRewritesTheRowAndLoadsItBack)
{
    const qint64 first = addArticle(QStringLiteral("First"));
    const qint64 second = addArticle(QStringLiteral("Second"));
    // Stored as done, so the edit below can be seen to reset bitArtDone to 0.
    storeSchedule(first, "1", "2026-01-01", true);
    // No directory chosen: an empty text is stored.
    Class1().AddSchedule(editOf(second, QString(), QDate(2026, 12, 31), QStringLiteral("12:30:00 PM")));
    // The edit rewrote row 40000 instead of adding a second row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select bitArtDone as v from tSchedule")).toInt(), 0);

    const std::optional<Store::ScheduleEntry> editor = Class1().GetSchToEdit(Store::ScheduleId(40000));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->intSchId, Store::ScheduleId(40000));
    EXPECT_EQ(editor->intArtId, Store::ArticleId(second));
    EXPECT_EQ(editor->strArticleTitle, QStringLiteral("Second"));
    EXPECT_EQ(editor->dtStartDate, QDate(2026, 12, 31));
    // GetSchToEdit returns the time joined with its half, and the window takes the first eight
    // characters as its time field.
    EXPECT_EQ(editor->dtTime, QStringLiteral("12:30:00 PM"));
    EXPECT_EQ(editor->dtTime.left(8), QStringLiteral("12:30:00"));
    EXPECT_EQ(editor->strDirId, QString());

    // An id with no row gives an empty optional, not an entry.
    EXPECT_FALSE(Class1().GetSchToEdit(Store::ScheduleId(4711)));
}

// Trevalle has run part of schedule 40000 (article `first`, directories 1, 2 and 3): an edit
// may add directories and move the time, but what was run stays as it was.
TEST_F(ScheduleTest, AnEditKeepsWhatTrevalleHasAlreadyRun)
{
    addDirectory({ 1, QStringLiteral("Alpha") });
    addDirectory({ 2, QStringLiteral("Beta") });
    const qint64 first = addArticle(QStringLiteral("First"));
    const qint64 second = addArticle(QStringLiteral("Second"));
    struct Case {
        const char* what;
        qint64 article;
        const char* dirIds;
        const char* refusal; // part of the message; none when the edit is stored
    };
    // The progress marks directory 1 as submitted and directory 2 as started. Dropping 3, which is
    // not started, is accepted. Dropping 1 is refused with a message naming "Alpha". Changing the
    // article is refused with a message naming both directories with progress.
    const Case cases[] = {
        { "adds a directory and moves the time", first, ",1,2,3,4", nullptr },
        { "drops a directory not yet started", first, ",1,2", nullptr },
        { "drops a directory already run", first, ",2,3", "\"Alpha\"; a directory it has run cannot be taken out" },
        { "gives another article", second, ",1,2,3", "\"Alpha\", \"Beta\", so its article cannot be changed" },
    };
    for (const Case& c : cases) {
        // Each case starts again from the same stored row and the same two progress rows.
        sql(QStringLiteral("delete from tSchedule"));
        storeSchedule(first, "1,2,3", "2026-12-20", false);
        sql(QStringLiteral("insert into tScheduleDir (intSchId, intDirId, strState) values "
                           "(40000, 1, 'submitted'), (40000, 2, 'started')"));
        const Store::ScheduleEntry schedule
            = editOf(c.article, QString::fromLatin1(c.dirIds), QDate(2026, 12, 20), QStringLiteral("11:00:00 AM"));
        QString refusal;
        try {
            Class1().AddSchedule(schedule);
        } catch (const Failure& failure) {
            refusal = failure.text();
        }
        const QString stored
            = scalar(QStringLiteral("select strDirId || ' ' || dtTime as v from tSchedule where intId = 40000"))
                  .toString();
        if (c.refusal) {
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusal))) << c.what << ": " << refusal.toStdString();
            // A refused edit leaves both the directory text and the time as they were stored.
            EXPECT_EQ(stored, QStringLiteral("1,2,3 10:00:00 AM")) << c.what;
        } else {
            EXPECT_EQ(refusal, QString()) << c.what;
            // mid(1) drops the leading comma, as the store does.
            EXPECT_EQ(stored, QString::fromLatin1(c.dirIds).mid(1) + QStringLiteral(" 11:00:00 AM")) << c.what;
        }
        // Whether the edit is stored or refused, the progress rows are never removed.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tScheduleDir")).toInt(), 2) << c.what;
    }
}

// A database made before the progress table existed (the user's own is kept across updates).
TEST_F(ScheduleTest, AnOldDatabaseWithoutTheProgressTableStillTakesEdits)
{
    // A file from before the table, opened by the store for the first time below.
    sql(QStringLiteral("drop table tScheduleDir"));
    // With the progress table dropped and version 0, the store must migrate at its first operation
    // before the edit can be taken.
    sql(QStringLiteral("pragma user_version = 0"));
    const qint64 article = addArticle(QStringLiteral("A"));
    storeSchedule(article, "1", "2026-12-20", false);
    Class1().AddSchedule(editOf(article, QStringLiteral(",1,2"), QDate(2026, 12, 20), QStringLiteral("10:00:00 AM")));
    EXPECT_EQ(scalar(QStringLiteral("select strDirId as v from tSchedule")).toString(), QStringLiteral("1,2"));

    Store::ScheduleProgress progress(Store::ScheduleId(40000));
    // With a callback that returns true for every call, startNext gives directory 1, the first in
    // the edited list. This shows the recreated progress table starts empty.
    EXPECT_EQ(progress.startNext([](const QString&) { return true; })->directoryId, Store::DirectoryId(1));
}

TEST_F(ScheduleTest, ARunScheduleMovesToTheCompletedList)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime) "
                       "values (40000, ?, '1,2', '2026-12-20', '09:00:00 AM')"),
        { article });
    Class1 runner;
    // True while a pending schedule still uses the article.
    EXPECT_TRUE(runner.GetSchArtId(Store::ArticleId(article)));
    // The directory names, with their quotes and leading comma, are stored exactly as given.
    runner.UpdateSchArtStatus(Store::ScheduleId(40000), QStringLiteral(",O'Brien's \"Dir\",Two"));

    EXPECT_TRUE(runner.GetSchDetails().isEmpty());
    const QList<Store::Schedule> done = runner.GetCompletedDetails();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].directories, QStringLiteral(",O'Brien's \"Dir\",Two"));
    // A completed schedule still carries its due time.
    EXPECT_EQ(done[0].nextSchedule, QStringLiteral("2026-12-20 09:00:00"));
    // Once the schedule is completed, the article is no longer reported as in use.
    EXPECT_FALSE(runner.GetSchArtId(Store::ArticleId(article))); // only a schedule still to run stops a deletion

    // An empty text clears strDirDone.
    runner.UpdateSchArtStatus(Store::ScheduleId(40000), QString());
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule")).toString(), QString());
}

TEST_F(ScheduleTest, NullColumnsComeBackAsNullTexts)
{
    // Only the id is set: every other text field, the due time included, must come back null.
    sql(QStringLiteral("insert into tSchedule (intId, intArtId, dtTime) values (5, null, null)"));
    const QList<Store::Schedule> pending = Class1().GetSchDetails();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].id, Store::ScheduleId(5));
    for (const QString& field : fields(pending[0]).mid(1))
        EXPECT_TRUE(field.isNull()) << field.toStdString();
}

TEST_F(ScheduleTest, DeletingRemovesOnlyThatRow)
{
    sql(QStringLiteral("insert into tSchedule (intId, intArtId) values (1, 1), (40000, 1)"));
    // An id with no row neither throws nor removes anything.
    EXPECT_NO_THROW(Class1().DeleteSchedule(Store::ScheduleId(4711)));
    Class1().DeleteSchedule(Store::ScheduleId(40000));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(intId) as v from tSchedule")).toString(), QStringLiteral("1"));
}

TEST_F(ScheduleTest, TheScheduleWindowListsTheAutoSubmitDirectories)
{
    // Only directories whose last field is true are listed. Id 2 comes first although 40000 was
    // added first, and its null name comes back as a null text.
    addDirectory({ 40000, QStringLiteral("Auto"), {}, {}, {}, {}, {}, {}, true });
    addDirectory({ 2, QVariant(), {}, {}, {}, {}, {}, {}, true });
    EXPECT_EQ(Class1().GetdirNameSchedule(),
        (QList<Store::IdName> {
            { Store::DirectoryId(2), QString() }, { Store::DirectoryId(40000), QStringLiteral("Auto") } }));
}

TEST_F(ScheduleTest, DirectoryNamesForTheRunner)
{
    addDirectory({ 40000, QStringLiteral("Big id") });
    addDirectory({ 2, QVariant() });
    Class1 runner;
    // Both an unknown id and a null name give an empty text.
    EXPECT_EQ(runner.getDirnamesSch(40000), QStringLiteral("Big id"));
    EXPECT_EQ(runner.getDirnamesSch(2), QString());
    EXPECT_EQ(runner.getDirnamesSch(4711), QString());
}

} // namespace

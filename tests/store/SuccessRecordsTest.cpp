// A success's two records, stored together; kept in a file while another program holds the
// database, and stored from there once it is free, each once, however the program ends.

#include "StoreFixture.h"

#include "platform/Db.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "store/SuccessRecords.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoppedHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class SuccessRecordsTest : public StoreTest {
protected:
    SuccessRecordsTest() { seed(); }
    // The article and the directories its successes are at, in the program folder's database.
    void seed()
    {
        article = Store::ArticleId(addArticle(QStringLiteral("Alpha")));
        for (qint64 id : { 1, 2, 3 })
            addDirectory({ id, QStringLiteral("Directory %1").arg(id) });
    }
    ~SuccessRecordsTest() override { Db::setLocalWait(15000); }

    Store::SuccessRecord success(qint64 directory) const
    {
        const QString site = QStringLiteral("http://site%1.test/thanks").arg(directory);
        return { { QStringLiteral("Alpha"), site, QStringLiteral("12/15/26 9:00 AM"),
                     QStringLiteral("Successfully Posted.") },
            article, Store::DirectoryId(directory), QDate(2026, 12, 15), true };
    }

    // Records the successes while another program holds the database: each is kept.
    void recordWhileHeld(Store::SuccessRecords& records, std::initializer_list<qint64> directories)
    {
        const HeldDatabase held(Store::OpenLocalConnection());
        Db::setLocalWait(0);
        for (qint64 directory : directories)
            EXPECT_FALSE(records.record(success(directory)));
        Db::setLocalWait(15000);
    }

    QStringList historySites()
    {
        QStringList sites;
        for (const Db::Row& row : sql(QStringLiteral("select strDirectory from tHistory order by intId")).rows)
            sites.append(row.text(QStringLiteral("strDirectory")));
        return sites;
    }
    qint64 dates() { return scalar(QStringLiteral("select count(*) as v from tReference")).toLongLong(); }

    Store::ArticleId article;
    const QString file = Store::SuccessRecords::programFolderFile();
};

TEST_F(SuccessRecordsTest, ASuccessKeptWhileTheDatabaseIsHeldIsStoredOnceWhereverTheProgramEnds)
{
    struct Case {
        const char* name;
        // Stores what `records` kept as the program would, ending where the case says.
        std::function<void(Store::SuccessRecords& records)> storeKept;
    };
    const Case cases[] = {
        { "the program goes on", [](Store::SuccessRecords& records) { EXPECT_TRUE(records.storeKept()); } },
        { "it ends before it stores them; a new start does",
            [this](Store::SuccessRecords&) { EXPECT_TRUE(Store::SuccessRecords(file).storeKept()); } },
        { "it ends after it stores them, before it forgets them",
            [this](Store::SuccessRecords& records) {
                const QByteArray kept = folder.read(QStringLiteral("KeptSuccesses.json"));
                EXPECT_TRUE(records.storeKept());
                folder.write(QStringLiteral("KeptSuccesses.json"), kept);
                EXPECT_TRUE(Store::SuccessRecords(file).storeKept());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store::SuccessRecords records(file);
        recordWhileHeld(records, { 1, 2 });
        EXPECT_TRUE(historySites().isEmpty());
        EXPECT_EQ(records.kept().size(), 2);
        EXPECT_EQ(records.keptDates(article).value(Store::DirectoryId(2)), QDate(2026, 12, 15));
        struct stat info { };
        EXPECT_TRUE(::stat(QFile::encodeName(file).constData(), &info) == 0 && (info.st_mode & 0777) == 0600)
            << "owner-only";

        {
            const HeldDatabase held(Store::OpenLocalConnection());
            Db::setLocalWait(0);
            EXPECT_FALSE(records.storeKept()) << "still held";
            Db::setLocalWait(15000);
        }
        EXPECT_EQ(records.kept().size(), 2);

        c.storeKept(records);
        EXPECT_EQ(historySites(),
            (QStringList { QStringLiteral("http://site1.test/thanks"), QStringLiteral("http://site2.test/thanks") }));
        EXPECT_EQ(dates(), 2);
        EXPECT_TRUE(records.kept().isEmpty());
        EXPECT_FALSE(QFile::exists(file));
        sql(QStringLiteral("delete from tHistory"));
        sql(QStringLiteral("delete from tReference"));
    }
}

// A success that comes while earlier ones are kept goes in after them, in the order they came.
// The error log names each one kept.
TEST_F(SuccessRecordsTest, ANewSuccessIsStoredAfterTheKeptOnes)
{
    Store::SuccessRecords records(file);
    recordWhileHeld(records, { 2, 1 });
    const QString log = QString::fromUtf8(folder.read(ErrorLog::fileName()));
    for (const char* site : { "http://site2.test/thanks", "http://site1.test/thanks" })
        EXPECT_TRUE(log.contains(QStringLiteral("The success at %1 is kept").arg(QLatin1String(site)))) << site;
    EXPECT_TRUE(records.record(success(3)));
    EXPECT_EQ(historySites(),
        (QStringList { QStringLiteral("http://site2.test/thanks"), QStringLiteral("http://site1.test/thanks"),
            QStringLiteral("http://site3.test/thanks") }));
    EXPECT_EQ(dates(), 3);
    EXPECT_FALSE(QFile::exists(file));
}

// A kept success whose article was deleted meanwhile can never be stored: it goes to the error
// log, and holds up neither the other kept ones nor the next.
TEST_F(SuccessRecordsTest, AKeptSuccessThatCanNeverBeStoredGoesToTheErrorLog)
{
    const Store::ArticleId gone(addArticle(QStringLiteral("Gone")));
    Store::SuccessRecords records(file);
    Store::SuccessRecord lost = success(1);
    lost.article = gone;
    lost.history.directory = QStringLiteral("http://lost.test/thanks");
    {
        const HeldDatabase held(Store::OpenLocalConnection());
        Db::setLocalWait(0);
        EXPECT_FALSE(records.record(lost));
        EXPECT_FALSE(records.record(success(2)));
        Db::setLocalWait(15000);
    }
    Class1().DeleteArticle(gone);
    EXPECT_TRUE(records.record(success(3)));
    EXPECT_EQ(historySites(),
        (QStringList { QStringLiteral("http://site2.test/thanks"), QStringLiteral("http://site3.test/thanks") }));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).contains("http://lost.test/thanks"));
}

// A file of kept successes that cannot be read is put aside, not lost, never over one put aside
// before, and told once; recording goes on.
TEST_F(SuccessRecordsTest, ADamagedFileOfKeptSuccessesIsPutAside)
{
    Store::SuccessRecords records(file);
    const QByteArray damaged[] = { "[{\"key\": ", "{}" };
    folder.write(QStringLiteral("KeptSuccesses.json"), damaged[0]);
    EXPECT_TRUE(records.record(success(1)));
    folder.write(QStringLiteral("KeptSuccesses.json"), damaged[1]);
    EXPECT_TRUE(records.record(success(2)));
    EXPECT_TRUE(records.storeKept());
    EXPECT_EQ(historySites(),
        (QStringList { QStringLiteral("http://site1.test/thanks"), QStringLiteral("http://site2.test/thanks") }));
    EXPECT_EQ(folder.read(QStringLiteral("KeptSuccesses.json.damaged")), damaged[0]);
    EXPECT_EQ(folder.read(QStringLiteral("KeptSuccesses.json.damaged-2")), damaged[1]);
    EXPECT_EQ(QString::fromUtf8(folder.read(ErrorLog::fileName())).count(QStringLiteral("it was put aside as")), 2);
}

// What lies at the file's name and is no file of the program's (bigger than a few successes
// could make it, another user's) is not taken in: it is put aside unread, as it was, and the
// next success is stored at once.
TEST_F(SuccessRecordsTest, AFileTooBigOrOfAnotherUserIsPutAsideUnread)
{
    const QString aside = file + QStringLiteral(".damaged");
    const struct {
        const char* name;
        std::function<bool(QFile& kept)> make;
        bool rootOnly = false; // only root can give a file to another user
    } cases[] = {
        { "one bigger than a few successes make",
            [](QFile& kept) {
                // Still a list of kept successes, padded with blanks.
                return kept.open(QIODevice::Append) && kept.write(QByteArray(8 * 1024 * 1024, ' ')) > 0;
            } },
        { "a sparse file of a terabyte", [](QFile& kept) { return kept.resize(qint64(1) << 40); } },
        { "another user's",
            [](QFile& kept) { return ::chown(QFile::encodeName(kept.fileName()).constData(), 65534, 65534) == 0; },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0)
            continue;
        Store::SuccessRecords records(file);
        recordWhileHeld(records, { 1 });
        {
            QFile kept(file);
            ASSERT_TRUE(c.make(kept));
        }
        const qint64 size = QFileInfo(file).size();
        const uint owner = QFileInfo(file).ownerId();

        EXPECT_TRUE(records.record(success(2)));

        EXPECT_EQ(historySites(), QStringList { QStringLiteral("http://site2.test/thanks") }) << "not taken in";
        const QFileInfo put(aside);
        EXPECT_TRUE(put.isFile() && put.size() == size && put.ownerId() == owner) << "put aside as it was";
        EXPECT_FALSE(QFile::exists(file));
        QFile::remove(aside);
        sql(QStringLiteral("delete from tHistory"));
        sql(QStringLiteral("delete from tReference"));
    }
}

// Two programs on one folder keep successes at once while another holds the database: none is
// lost, and each is stored once the database is free.
TEST_F(SuccessRecordsTest, TwoProgramsKeepingSuccessesInOneFolderLoseNone)
{
    constexpr int count = 40;
    {
        const HeldDatabase held(Store::OpenLocalConnection());
        std::vector<std::unique_ptr<QProcess>> keepers;
        for (const int first : { 1000, 2000 }) {
            keepers.push_back(std::make_unique<QProcess>());
            keepers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            keepers.back()->start(QStringLiteral(SUCCESS_KEEPER),
                { QString::number(article.value()), QString::number(first), QString::number(count) });
            ASSERT_TRUE(keepers.back()->waitForStarted()) << keepers.back()->errorString().toStdString();
        }
        for (const std::unique_ptr<QProcess>& keeper : keepers) {
            EXPECT_TRUE(keeper->waitForFinished(120000));
            EXPECT_EQ(keeper->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(keeper->exitCode(), 0);
        }
    }
    Store::SuccessRecords records(file);
    EXPECT_EQ(records.kept().size(), 2 * count);
    EXPECT_TRUE(records.storeKept());
    EXPECT_EQ(historySites().size(), 2 * count);
    EXPECT_EQ(dates(), 2 * count);
    EXPECT_FALSE(QFile::exists(file));
}

// Whatever lies at the name of the file's lock (a link to nothing, a pipe, a folder) holds
// nothing up for good: the success is kept, and stored once the database is free.
TEST_F(SuccessRecordsTest, NothingAtTheNameOfTheLockHoldsTheKeptSuccessesUp)
{
    const QString lock = file + QStringLiteral(".lock");
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        { "a link to nothing", [&] { return QFile::link(folder.filePath(QStringLiteral("nowhere")), lock); } },
        { "a pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; } },
        { "a folder", [&] { return QDir().mkdir(lock); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(lock);
        ASSERT_TRUE(c.make());
        Store::SuccessRecords records(file);
        recordWhileHeld(records, { 1 });
        EXPECT_EQ(records.kept().size(), 1);
        EXPECT_TRUE(records.storeKept());
        EXPECT_EQ(historySites(), QStringList { QStringLiteral("http://site1.test/thanks") });
        EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
        sql(QStringLiteral("delete from tHistory"));
        sql(QStringLiteral("delete from tReference"));
    }
}

// A program folder whose disk is full, with a success kept before while another program held
// the database. A second success the file cannot take while the database is held again waits
// for it in memory: stored after the kept one when the hold ends during the wait, else told,
// never answered stored. The kept one stays in the file, whole, and is stored once it can be.
TEST_F(SuccessRecordsTest, OnAFullDiskAKeptSuccessSurvivesAndANewOneIsNeverAnsweredStoredUnlessItWas)
{
    const struct {
        const char* name;
        bool holdEndsDuringTheWait;
        QStringList stored;
    } cases[] = {
        { "the hold ends during the wait", true,
            { QStringLiteral("http://site1.test/thanks"), QStringLiteral("http://site2.test/thanks") } },
        { "the hold outlasts the wait", false, { QStringLiteral("http://site1.test/thanks") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const TestProgramFolder full({ QStringLiteral("Brenholt.mdb") }, disk.path());
        seed();
        const QString keptFile = Store::SuccessRecords::programFolderFile();
        Store::SuccessRecords records(keptFile);
        recordWhileHeld(records, { 1 });
        const QByteArray keptBefore = full.read(QStringLiteral("KeptSuccesses.json"));
        ASSERT_FALSE(keptBefore.isEmpty());

        {
            // Held before the disk fills up: the database's own files take their room first.
            std::optional<HeldDatabase> held(std::in_place, Store::OpenLocalConnection());
            disk.fill();
            // Asked as the wait begins: the other program lets go, and the disk gets room for
            // the database's journal; or the user gives the wait up.
            Db::setLocalWait(15000, [&] {
                if (!c.holdEndsDuringTheWait)
                    return true;
                held.reset();
                disk.free();
                return false;
            });
            if (c.holdEndsDuringTheWait) {
                EXPECT_TRUE(records.record(success(2)));
            } else {
                try {
                    records.record(success(2));
                    ADD_FAILURE() << "answered, though neither stored nor kept";
                } catch (const Failure& told) {
                    EXPECT_TRUE(told.text().contains(QStringLiteral("http://site2.test/thanks could not be recorded")))
                        << told.text().toStdString();
                }
                EXPECT_EQ(full.read(QStringLiteral("KeptSuccesses.json")), keptBefore);
            }
            Db::setLocalWait(15000);
        }
        disk.free();
        EXPECT_TRUE(records.storeKept());
        EXPECT_EQ(historySites(), c.stored);
        EXPECT_EQ(dates(), c.stored.size());
        EXPECT_FALSE(QFile::exists(keptFile));
    }
}

// Another program stopped (a signal STOP, a debugger) while it holds the lock of the file of kept
// successes, while a third holds the database: a success can be neither stored nor kept, and
// the failure says so in words that hold (nothing waits for the stopped program) and end with
// one full stop.
TEST_F(SuccessRecordsTest, ASuccessLostToAStoppedHolderOfTheFilesLockIsToldAsItIs)
{
    Store::SuccessRecords records(file);
    const StoppedHolder holder(file + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.stopped());
    const HeldDatabase held(Store::OpenLocalConnection());
    Db::setLocalWait(0);
    try {
        records.record(success(1));
        ADD_FAILURE() << "answered, though neither stored nor kept";
    } catch (const Failure& told) {
        EXPECT_EQ(told.text().toStdString(),
            QStringLiteral("The success at http://site1.test/thanks could not be recorded, as another program is "
                           "using the database, nor kept to be recorded later: The lock file \"%1.lock\" is held by "
                           "process %2, which is stopped: nothing can take the lock until that process goes on or "
                           "ends. The site took the article, but its history line and submission date are missing.")
                .arg(file)
                .arg(holder.pid())
                .toStdString());
    }
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

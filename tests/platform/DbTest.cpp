#include "platform/Db.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

Db::Connection connection(const QString& driver, const QString& database, const QString& host = {}, int port = -1)
{
    Db::Connection c;
    c.driver = driver;
    c.databaseName = database;
    c.host = host;
    c.port = port;
    return c;
}

// A database file of its own with one table.
class DbTest : public testing::Test {
protected:
    DbTest()
    {
        QFile(file.connection.databaseName).open(QIODevice::WriteOnly);
        Db::Session session(file.connection);
        session.run(QStringLiteral("create table t (id integer primary key, name text)"));
        session.run(QStringLiteral("insert into t values (1, 'kept')"));
    }

    struct File {
        QTemporaryDir dir;
        Db::Connection connection = ::connection(QStringLiteral("QSQLITE"), dir.filePath(QStringLiteral("db.sqlite")));
    } file;

    QStringList names() const
    {
        QStringList names;
        Db::Session session(file.connection);
        for (const Db::Row& row : session.run(QStringLiteral("select name from t order by id")).rows)
            names.append(row.text(QStringLiteral("name")));
        return names;
    }
};

TEST_F(DbTest, ATransactionCommitsAllOrNothing)
{
    {
        Db::Session session(file.connection);
        Db::Transaction transaction(session);
        session.run(QStringLiteral("insert into t (name) values (?)"), { QStringLiteral("a") });
        session.run(QStringLiteral("insert into t (name) values (?)"), { QStringLiteral("b") });
        EXPECT_EQ(names(), QStringList { QStringLiteral("kept") }) << "seen before the commit";
        transaction.commit();
    }
    EXPECT_EQ(names(), (QStringList { QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b") }));

    // A failure halfway rolls back what ran before it, the statement that failed included.
    const auto failHalfway = [this](const QString& failing) {
        Db::Session session(file.connection);
        Db::Transaction transaction(session);
        session.run(QStringLiteral("update t set name = 'changed'"));
        session.run(QStringLiteral("insert into t (name) values (?)"), { QStringLiteral("c") });
        session.run(failing);
        transaction.commit();
    };
    EXPECT_THROW(failHalfway(QStringLiteral("insert into t (id) values (1)")), DbError);
    EXPECT_THROW(failHalfway(QStringLiteral("select * from missing")), DbError);
    EXPECT_EQ(names(), (QStringList { QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b") }));

    // So does any other failure that passes by, and a session that goes after it is usable.
    Db::Session session(file.connection);
    try {
        Db::Transaction transaction(session);
        session.run(QStringLiteral("delete from t"));
        throw std::runtime_error("the caller's own failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(session.run(QStringLiteral("select count(*) as n from t")).rows.first().integer(QStringLiteral("n")), 3);
}

TEST_F(DbTest, AStatementRunAgainTakesItsNewValues)
{
    Db::Session session(file.connection);
    Db::Transaction transaction(session);
    const QString insert = QStringLiteral("insert into t (id, name) values (?, ?)");
    for (int id = 10; id < 13; ++id)
        session.run(insert, { id, QStringLiteral("n%1").arg(id) });
    // A Null takes the place of the earlier value, it does not keep it.
    session.run(insert, { 13, QVariant() });
    const QString select = QStringLiteral("select id, name from t where id >= ? order by id");
    EXPECT_EQ(session.run(select, { 12 }).rows.size(), 2);
    const Db::Result all = session.run(select, { 10 });
    ASSERT_EQ(all.rows.size(), 4);
    EXPECT_EQ(all.rows[1].text(QStringLiteral("name")), QStringLiteral("n11"));
    EXPECT_TRUE(all.rows[3].isNull(QStringLiteral("name")));
    // A select that was read to its end holds nothing that keeps the commit from going through.
    transaction.commit();
    EXPECT_EQ(names().size(), 5);
}

TEST_F(DbTest, ASessionThatCannotStartLeavesNoConnectionBehind)
{
    QFile garbage(file.dir.filePath(QStringLiteral("garbage.sqlite")));
    garbage.open(QIODevice::WriteOnly);
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    struct Case {
        const char* name;
        Db::Connection connection;
    };
    const Case cases[] = {
        { "not a database file (the set-up statements fail)",
            connection(QStringLiteral("QSQLITE"), garbage.fileName()) },
        { "no such driver", connection(QStringLiteral("QNOSUCHDRIVER"), garbage.fileName()) },
        { "a server that does not answer",
            connection(QStringLiteral("QPSQL"), QStringLiteral("x"), QStringLiteral("127.0.0.1"), 1) },
    };
    const QStringList before = QSqlDatabase::connectionNames();
    for (const Case& c : cases) {
        EXPECT_THROW(Db::Session { c.connection }, DbError) << c.name;
        EXPECT_EQ(QSqlDatabase::connectionNames(), before) << c.name;
    }
}

// Another program holds the file's write lock (a second writer in a thread of its own, with a
// connection of its own): a statement waits for it as long as the local wait allows, and
// fails in words when the holder does not let go, or at once when the wait is given up or
// none is wanted. The waiter is told once as its wait begins and once as it ends.
TEST_F(DbTest, AStatementWaitsForAnotherWriterUpToTheLocalWait)
{
    struct Case {
        const char* name;
        int holdMs;
        int waitMs;
        bool givenUp;
        bool noWait;
        bool written;
    };
    const Case cases[] = {
        { "let go within the wait", 1500, 20000, false, false, true },
        { "held beyond the wait", 4000, 1000, false, false, false },
        { "the wait given up", 4000, 20000, true, false, false },
        { "no wait wanted", 4000, 20000, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> holding = false;
        std::atomic<bool> lettingGo = false;
        std::thread writer([&] {
            Db::Session other(file.connection);
            Db::Transaction transaction(other);
            other.run(QStringLiteral("insert into t (name) values ('other')"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
            lettingGo = true;
            transaction.commit();
        });
        while (!holding)
            std::this_thread::yield();
        QList<bool> told;
        Db::setLocalWait(
            c.waitMs, [&] { return c.givenUp; }, [&](bool waiting) { told.append(waiting); });
        QString failure;
        bool failedWhileHeld = false;
        bool held = false;
        try {
            std::optional<Db::NoLocalWait> noWait;
            if (c.noWait)
                noWait.emplace();
            Db::Session session(file.connection);
            session.run(QStringLiteral("insert into t (name) values ('mine')"));
        } catch (const DbError& error) {
            failure = error.text();
            held = error.heldByAnother();
            failedWhileHeld = !lettingGo;
        }
        writer.join();
        Db::setLocalWait(15000);

        EXPECT_EQ(failure.isEmpty(), c.written) << failure.toStdString();
        EXPECT_EQ(names().contains(QStringLiteral("mine")), c.written);
        EXPECT_EQ(told, c.noWait ? QList<bool> {} : (QList<bool> { true, false }));
        if (!c.written) {
            EXPECT_TRUE(failure.contains(QStringLiteral("another program is using the database")))
                << failure.toStdString();
            EXPECT_TRUE(held);
            EXPECT_TRUE(failedWhileHeld) << "the statement did not wait for the holder";
        }
        Db::Session cleanup(file.connection);
        cleanup.run(QStringLiteral("delete from t where name <> 'kept'"));
    }
}

// A file that is no database fails in words, and says it is damaged.
TEST_F(DbTest, AFileThatIsNoDatabaseIsToldDamagedInWords)
{
    QFile text(file.dir.filePath(QStringLiteral("notes.sqlite")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("These are a user's notes, not a database.\n").repeated(200));
    text.close();
    try {
        Db::Session session(connection(QStringLiteral("QSQLITE"), text.fileName()));
        ADD_FAILURE() << "opened";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.damagedFile());
        EXPECT_TRUE(error.text().contains(QStringLiteral("the database file is damaged or is no database")))
            << error.text().toStdString();
    }
}

} // namespace

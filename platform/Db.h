#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "platform/Failure.h"

// A failed open or statement; the text says what went wrong in words, then in the driver's own.
class DbError : public Failure {
public:
    explicit DbError(const QString& text, bool damagedFile = false, const QString& cause = {}, bool held = false)
        : Failure(text)
        , m_damagedFile(damagedFile)
        , m_cause(cause)
        , m_held(held)
    {
    }
    // The local file is damaged or is no database at all.
    bool damagedFile() const { return m_damagedFile; }
    // What went wrong in a user's words ("the disk is full"), without the statement or the
    // driver's text; empty when there are none.
    const QString& cause() const { return m_cause; }
    // Another program held the local file for longer than the wait, or the wait was given up:
    // the same work may well succeed later.
    bool heldByAnother() const { return m_held; }

private:
    bool m_damagedFile;
    QString m_cause;
    bool m_held;
};

// The database layer both programs use: one connection opened and closed per operation,
// positional bound parameters, rows read by column name.
namespace Db {

// How long a statement on the local file waits while another program holds its write lock
// (15 seconds unless set), and what ends that wait early (the program's end, the user, say):
// `giveUp` is asked between the tries, and may let events run meanwhile. `waiting` is told
// true as a wait begins and false as it ends, however it ended. A statement that still finds
// the file held fails with "another program is using the database" (DbError::heldByAnother).
void setLocalWait(int ms, std::function<bool()> giveUp = {}, std::function<void(bool)> waiting = {});

// While one lives, a statement that finds the local file held fails at once, without a wait:
// for work that is tried again later anyway, which must not hold anything up.
class NoLocalWait {
public:
    NoLocalWait();
    ~NoLocalWait();
    NoLocalWait(const NoLocalWait&) = delete;
    NoLocalWait& operator=(const NoLocalWait&) = delete;
};

struct Connection {
    QString driver; // "QSQLITE" (the local file) or "QPSQL" (the remote catalogue)
    QString databaseName; // the file for SQLite, the database for PostgreSQL
    QString host;
    int port = -1;
    QString user;
    QString password; // never logged
    QString connectOptions; // the driver's own "key=value;..." options, such as PostgreSQL's sslmode
};

// One returned row. Columns are found by name, whatever the case the server gives them.
class Row {
public:
    // `columns`: the names of the result's columns, which all its rows share; `values` in
    // their order.
    Row(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns))
        , m_values(std::move(values))
    {
    }

    bool isNull(const QString& column) const;
    QVariant value(const QString& column) const; // an unknown column is an error
    QString text(const QString& column) const; // Null reads as ""
    qint64 integer(const QString& column) const; // Null is an error
    bool flag(const QString& column) const; // Null reads as False
    QDate date(const QString& column) const; // Null reads as an invalid date
    QDateTime dateTime(const QString& column) const;

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

struct Result {
    QList<Row> rows;
    int rowsAffected = 0;
};

// An open connection for the length of one operation, or of a batch of them: a statement run
// again on the same session reuses its prepared form. Closed and removed when it goes.
class Session {
public:
    explicit Session(const Connection& connection);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one statement: `?` placeholders take `parameters` in order; every row is read.
    Result run(const QString& sql, const QVariantList& parameters = {});

    // Runs a statement that takes no values and gives no rows, unprepared (a server may not
    // prepare transaction control).
    void execute(const QString& sql);

    const QString& driver() const { return m_driver; }
    const QString& databaseName() const { return m_databaseName; }
    // The local file this session opened, told apart from a file put in its place later (a
    // copy put back, say) even at the same path: what is done once per file is keyed by it.
    // Empty for a server's database.
    const QString& fileIdentity() const { return m_fileIdentity; }

private:
    QSqlQuery& prepared(const QString& sql);
    // Runs `exec` again while another program holds the local file, as long as setLocalWait allows.
    bool waitingWhileHeld(const std::function<bool()>& exec, const std::function<QSqlError()>& error);
    void close() noexcept;

    QString m_name;
    QString m_driver;
    QString m_databaseName;
    QString m_fileIdentity;
    QHash<QString, QSqlQuery> m_prepared;
};

// One transaction on a session: everything run on the session while it lives commits
// together on commit(), or is rolled back when it goes without one (a failure passed by).
// On the local file it takes the write lock at once, so it never fails halfway for a lock.
class Transaction {
public:
    explicit Transaction(Session& session);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Session& m_session;
    bool m_open = true;
};

} // namespace Db

#include "platform/Db.h"

#include "platform/ProgramFolder.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <sys/stat.h>

namespace Db {

namespace {

    // Both programs write the one file: a statement waits for the other's write. SQLite's own
    // wait is kept short, so a wait of minutes can be ended between its rounds, and a window
    // that lets its events run between them keeps answering.
    constexpr int busyRoundMs = 50;
    int localWaitMs = 15000;
    std::function<bool()> localWaitGivenUp;
    std::function<void(bool)> localWaitTold;
    thread_local int noLocalWaits = 0; // NoLocalWait objects alive on this thread
    constexpr int connectTimeoutSeconds = 20;

    // SQLite's primary result code, from the driver's number (an extended code carries it in
    // its low byte); 0 for another driver's error.
    int sqliteCode(const QSqlError& error)
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        return ok ? code & 0xff : 0;
    }

    bool isHeldByAnother(const QSqlError& error)
    {
        const int code = sqliteCode(error);
        return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
    }

    // What the user needs to know of the local file's failures, before the driver's words.
    QString sqliteWords(const QSqlError& error)
    {
        switch (sqliteCode(error)) {
        case 3: // SQLITE_PERM
        case 23: // SQLITE_AUTH
            return QStringLiteral("the database file may not be used by this user");
        case 5:
        case 6:
            return QStringLiteral("another program is using the database");
        case 8: // SQLITE_READONLY
            return QStringLiteral("the database file or its folder may not be written");
        case 10: // SQLITE_IOERR
            return QStringLiteral("the database file could not be read or written (a fault of the disk or of "
                                  "the file system)");
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            return QStringLiteral("the database file is damaged or is no database");
        case 13: // SQLITE_FULL
            return QStringLiteral("the disk is full");
        case 14: // SQLITE_CANTOPEN
            return QStringLiteral("the database file cannot be opened");
        default:
            return {};
        }
    }

    bool isDamaged(const QSqlError& error)
    {
        const int code = sqliteCode(error);
        return code == 11 || code == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
    }

    QString errorText(const QSqlError& error)
    {
        QString text = error.driverText();
        if (!error.databaseText().isEmpty() && error.databaseText() != text)
            text += QStringLiteral(": ") + error.databaseText();
        if (text.isEmpty())
            text = error.text();
        const QString words = sqliteWords(error);
        return words.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(words, text);
    }

    // `what` failed, and why.
    DbError failed(const QString& what, const QSqlError& error)
    {
        return DbError(QStringLiteral("%1: %2").arg(what, errorText(error)), isDamaged(error), sqliteWords(error),
            isHeldByAnother(error));
    }

    QString nextConnectionName()
    {
        static QAtomicInt counter;
        return QStringLiteral("velloric-db-%1").arg(counter.fetchAndAddRelaxed(1));
    }

    // The file's device and inode and, where the file system keeps it, its birth time (else
    // the time of its last change): a file put in the place of another is not taken for it,
    // even when it gets the inode that the other left. Empty when there is no such file.
    QString identityOf(const QString& path)
    {
        struct statx info { };
        const unsigned wanted = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_CTIME;
        if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, wanted, &info) != 0 || !S_ISREG(info.stx_mode))
            return {};
        const statx_timestamp& born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
        return QStringLiteral("%1:%2:%3:%4.%5")
            .arg(info.stx_dev_major)
            .arg(info.stx_dev_minor)
            .arg(info.stx_ino)
            .arg(born.tv_sec)
            .arg(born.tv_nsec);
    }

    // True the first time a session of this process opens the file `identity`.
    bool firstOpening(const QString& identity)
    {
        static QMutex mutex;
        static QSet<QString> opened;
        const QMutexLocker lock(&mutex);
        if (opened.contains(identity))
            return false;
        opened.insert(identity);
        return true;
    }

    QDateTime parseDateTime(const QVariant& value)
    {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime();
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().startOfDay();
        const QString text = value.toString().trimmed();
        for (const char* format : { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                 "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd" }) {
            const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
            if (parsed.isValid())
                return parsed;
        }
        return {};
    }

} // namespace

void setLocalWait(int ms, std::function<bool()> giveUp, std::function<void(bool)> waiting)
{
    localWaitMs = ms;
    localWaitGivenUp = std::move(giveUp);
    localWaitTold = std::move(waiting);
}

NoLocalWait::NoLocalWait()
{
    ++noLocalWaits;
}

NoLocalWait::~NoLocalWait()
{
    --noLocalWaits;
}

QVariant Row::value(const QString& column) const
{
    for (qsizetype i = 0; i < m_columns->size(); ++i) {
        if (m_columns->at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    }
    throw DbError(QStringLiteral("The query returned no column %1.").arg(column));
}

bool Row::isNull(const QString& column) const
{
    return value(column).isNull();
}

QString Row::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 Row::integer(const QString& column) const
{
    const QVariant v = value(column);
    bool ok = false;
    const qint64 number = v.toLongLong(&ok);
    if (v.isNull() || !ok)
        throw DbError(QStringLiteral("The column %1 holds no whole number.").arg(column));
    return number;
}

bool Row::flag(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isNull() && v.toBool();
}

QDate Row::date(const QString& column) const
{
    // A day needs no time zone: reading it as a local date and time costs a zone look-up.
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QString) {
        const QDate day = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (day.isValid())
            return day;
    }
    return v.isNull() ? QDate() : parseDateTime(v).date();
}

QDateTime Row::dateTime(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QDateTime() : parseDateTime(v);
}

Session::Session(const Connection& connection)
    : m_name(nextConnectionName())
    , m_driver(connection.driver)
    , m_databaseName(connection.databaseName)
{
    // Looked at before it is opened: a file put in its place in between is taken for the one
    // known already and handled at the next opening, never the other way round.
    if (connection.driver == QLatin1String("QSQLITE")) {
        m_fileIdentity = identityOf(connection.databaseName);
        if (m_fileIdentity.isEmpty())
            throw DbError(QStringLiteral("The database file %1 is missing.").arg(connection.databaseName));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(connection.driver, m_name);
    if (!db.isValid()) {
        db = QSqlDatabase();
        close();
        throw DbError(QStringLiteral("No database driver %1 is installed.").arg(connection.driver));
    }
    db.setDatabaseName(connection.databaseName);
    db.setHostName(connection.host);
    db.setPort(connection.port);
    db.setUserName(connection.user);
    db.setPassword(connection.password);
    if (connection.driver == QLatin1String("QSQLITE"))
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyRoundMs));
    else if (connection.driver == QLatin1String("QPSQL"))
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds)
            + (connection.connectOptions.isEmpty() ? QString() : QLatin1Char(';') + connection.connectOptions));
    const bool opened = db.open();
    const QSqlError openError = db.lastError();
    db = QSqlDatabase();
    if (!opened) {
        close();
        throw failed(QStringLiteral("The database cannot be opened"), openError);
    }
    // The destructor does not run for a constructor that throws: close here.
    try {
        if (connection.driver == QLatin1String("QSQLITE")) {
            // Reads the file's header, which writes nothing: a file that is no database fails here.
            run(QStringLiteral("pragma schema_version"));
            run(QStringLiteral("pragma foreign_keys=on"));
            // The file holds logins, addresses and the account; its journals hold the same.
            // SQLite makes the journals with the file's own permissions, so once per file will do.
            if (firstOpening(m_fileIdentity)) {
                for (const char* suffix : { "", "-wal", "-shm" })
                    ProgramFolder::keepPrivate(connection.databaseName + QLatin1String(suffix));
            }
        }
    } catch (...) {
        close();
        throw;
    }
}

Session::~Session()
{
    close();
}

void Session::close() noexcept
{
    m_prepared.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery& Session::prepared(const QString& sql)
{
    const auto found = m_prepared.find(sql);
    if (found != m_prepared.end())
        return *found;
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failed(QStringLiteral("The statement cannot be prepared"), query.lastError());
    return *m_prepared.insert(sql, query);
}

Result Session::run(const QString& sql, const QVariantList& parameters)
{
    QSqlQuery& query = prepared(sql);
    for (qsizetype i = 0; i < parameters.size(); ++i)
        query.bindValue(int(i), parameters[i]);
    if (!waitingWhileHeld([&] { return query.exec(); }, [&] { return query.lastError(); }))
        throw failed(QStringLiteral("The statement failed"), query.lastError());

    Result result;
    result.rowsAffected = query.isSelect() ? 0 : query.numRowsAffected();
    const QSqlRecord record = query.record();
    auto columns = std::make_shared<QStringList>();
    for (int i = 0; i < record.count(); ++i)
        columns->append(record.fieldName(i));
    while (query.next()) {
        QVariantList values;
        values.reserve(columns->size());
        for (int i = 0; i < columns->size(); ++i)
            values.append(query.value(i));
        result.rows.append(Row(columns, std::move(values)));
    }
    const QSqlError readError = query.lastError();
    // Let go of the statement, so it holds no read lock into the next one.
    query.finish();
    if (readError.isValid())
        throw failed(QStringLiteral("Reading the rows failed"), readError);
    return result;
}

void Session::execute(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!waitingWhileHeld([&] { return query.exec(sql); }, [&] { return query.lastError(); }))
        throw failed(QStringLiteral("The statement failed"), query.lastError());
}

bool Session::waitingWhileHeld(const std::function<bool()>& exec, const std::function<QSqlError()>& error)
{
    // Run again only what failed to start for the lock: a statement in autocommit mode, or a
    // transaction's "begin immediate", which takes the write lock before anything is done.
    const QDeadlineTimer deadline(m_driver == QLatin1String("QSQLITE") && noLocalWaits == 0 ? localWaitMs : 0);
    // Read once: a hook that lets events run may see the wait set again meanwhile.
    const std::function<bool()> givenUp = localWaitGivenUp;
    const std::function<void(bool)> told = localWaitTold;
    bool waited = false;
    const auto ended = [&](bool done) {
        if (waited && told)
            told(false);
        return done;
    };
    while (!exec()) {
        if (!isHeldByAnother(error()) || deadline.hasExpired())
            return ended(false);
        if (!waited && told)
            told(true);
        waited = true;
        if (givenUp && givenUp())
            return ended(false);
    }
    return ended(true);
}

Transaction::Transaction(Session& session)
    : m_session(session)
{
    m_session.execute(
        m_session.driver() == QLatin1String("QSQLITE") ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_session.execute(QStringLiteral("rollback"));
    } catch (const DbError&) {
        // A connection that broke has rolled the transaction back itself.
    }
}

void Transaction::commit()
{
    m_session.execute(QStringLiteral("commit"));
    m_open = false;
}

} // namespace Db

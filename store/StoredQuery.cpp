/*
 * Routes every query on the local file through either the innermost live LocalBatch's connection
 * or a connection opened just for that call. Each opened connection is migrated before use, and a
 * file that will not open is refused first. Stored queries are fetched by name from the file's own
 * table and cached per file, and their errors are renamed with the query's name. saveFailed,
 * textParameter and dateParameter turn save failures and values into what the callers and the
 * database expect.
 */
#include "store/StoredQuery.h"

#include "platform/ErrorLog.h"
#include "store/Connections.h"
#include "store/Migrations.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace Store {

namespace {

    // Innermost live batch; each batch saves the one before it and restores it when destroyed, so
    // batches must end in the reverse order of their creation.
    LocalBatch* currentBatch = nullptr;

    // A connection to the program folder's file, brought up to this program's tables at its
    // first opening. A file that cannot even be
    // opened as a database is refused, as migrateOnce refuses a damaged one.
    std::unique_ptr<Db::Session> openLocalFile()
    {
        const Db::Connection connection = OpenLocalConnection();
        std::unique_ptr<Db::Session> session;
        try {
            // Only a failure to open the session is reported as damage here; an error from
            // migrateOnce is not caught.
            session = std::make_unique<Db::Session>(connection);
        } catch (const DbError& error) {
            refuseDamaged(error, connection.databaseName);
            throw;
        }
        migrateOnce(*session, connection.databaseName);
        return session;
    }

    // Read once per file: a file's queries change only with its version, which migrateOnce
    // settles at the file's first opening.
    QString storedQueryText(Db::Session& session, const QString& name)
    {
        static QMutex mutex;
        static QHash<QString, QString> texts; // by file identity and name
        // The key joins the file's identity and the name, so two files never share a cached text.
        const QString key = session.fileIdentity() + QLatin1Char('/') + name;
        {
            const QMutexLocker lock(&mutex);
            const auto kept = texts.constFind(key);
            if (kept != texts.constEnd())
                return *kept;
        }
        // The lock is not held during the query, so two callers may both read and store the same
        // text; the second insert just replaces it.
        const Db::Result found
            = session.run(QStringLiteral("select strSql from tStoredQuery where strName = ?"), { name });
        if (found.rows.isEmpty())
            throw DbError(QStringLiteral("The stored query %1 is missing from the database.").arg(name));
        // When several rows share the name, the last one returned is used.
        const QString text = found.rows.last().text(QStringLiteral("strSql"));
        const QMutexLocker lock(&mutex);
        texts.insert(key, text);
        return text;
    }

    Db::Result runNamed(Db::Session& session, const QString& name, const QString& sql, const QVariantList& parameters)
    {
        try {
            return session.run(sql, parameters);
        } catch (const DbError& error) {
            // The query's name goes in front of the text, while the damage, cause and
            // held-by-another details pass through unchanged.
            throw DbError(QStringLiteral("%1: %2").arg(name, error.text()), error.damagedFile(), error.cause(),
                error.heldByAnother());
        }
    }

} // namespace

LocalBatch::LocalBatch()
    : m_session(openLocalFile())
    , m_outer(currentBatch)
{
    currentBatch = this;
}

LocalBatch::~LocalBatch()
{
    currentBatch = m_outer;
}

Db::Result runStoredQuery(const QString& name, const QVariantList& parameters)
{
    if (currentBatch)
        return runNamed(currentBatch->session(), name, storedQueryText(currentBatch->session(), name), parameters);
    // Without a batch, the connection lives only for this call and closes when the pointer goes.
    const std::unique_ptr<Db::Session> session = openLocalFile();
    return runNamed(*session, name, storedQueryText(*session, name), parameters);
}

Db::Result runLocalStatement(const QString& sql, const QVariantList& parameters)
{
    if (currentBatch)
        return currentBatch->session().run(sql, parameters);
    return openLocalFile()->run(sql, parameters);
}

void saveFailed(const DbError& error, const QString& what, const QString& source)
{
    // The bare throw rethrows the exception being handled, which is why this must run inside the
    // catch that caught error.
    if (error.inErrorLog())
        throw; // as it came, a RefusedDatabase say
    continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, error.text(), source); });
    const QString why = error.cause().isEmpty()
        ? QStringLiteral("%1 could not be stored (the error log has the details).").arg(what)
        : QStringLiteral("%1 could not be stored, since %2.").arg(what, error.cause());
    throw Failure(why + QStringLiteral(" What you entered is kept, so you can try again."));
}

QVariant textParameter(const QString& text, int size)
{
    if (text.size() > size)
        throw DbError(QStringLiteral("A text of %1 characters is longer than the %2 that can be stored.")
                          .arg(text.size())
                          .arg(size));
    // A null text is bound as an empty text rather than Null; with size 10, an 11-character text
    // is refused.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant dateParameter(const QDate& date)
{
    // A valid date is bound as yyyy-MM-dd text.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

} // namespace Store

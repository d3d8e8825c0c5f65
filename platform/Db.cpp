#include "platform/Db.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Db {

namespace {

    constexpr int busyTimeoutMs = 15000; // both programs write the one file; wait for the other's write
    constexpr int connectTimeoutSeconds = 20;

    QString errorText(const QSqlError& error)
    {
        QString text = error.driverText();
        if (!error.databaseText().isEmpty() && error.databaseText() != text)
            text += QStringLiteral(": ") + error.databaseText();
        return text.isEmpty() ? error.text() : text;
    }

    QString nextConnectionName()
    {
        static QAtomicInt counter;
        return QStringLiteral("velloric-db-%1").arg(counter.fetchAndAddRelaxed(1));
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

QVariant Row::value(const QString& column) const
{
    const int index = m_record.indexOf(column);
    if (index < 0)
        throw DbError(QStringLiteral("The query returned no column %1.").arg(column));
    return m_record.value(index);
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
    return dateTime(column).date();
}

QDateTime Row::dateTime(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QDateTime() : parseDateTime(v);
}

Session::Session(const Connection& connection)
    : m_name(nextConnectionName())
{
    if (connection.driver == QLatin1String("QSQLITE") && !QFileInfo(connection.databaseName).isFile())
        throw DbError(QStringLiteral("The database file %1 is missing.").arg(connection.databaseName));

    QSqlDatabase db = QSqlDatabase::addDatabase(connection.driver, m_name);
    if (!db.isValid()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("No database driver %1 is installed.").arg(connection.driver));
    }
    db.setDatabaseName(connection.databaseName);
    db.setHostName(connection.host);
    db.setPort(connection.port);
    db.setUserName(connection.user);
    db.setPassword(connection.password);
    if (connection.driver == QLatin1String("QSQLITE"))
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    else if (connection.driver == QLatin1String("QPSQL"))
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds)
            + (connection.connectOptions.isEmpty() ? QString() : QLatin1Char(';') + connection.connectOptions));
    if (!db.open()) {
        const QString text = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Cannot open the database: %1").arg(text));
    }
    if (connection.driver == QLatin1String("QSQLITE")) {
        run(QStringLiteral("pragma journal_mode=wal"));
        run(QStringLiteral("pragma foreign_keys=on"));
    }
}

Session::~Session()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

Result Session::run(const QString& sql, const QVariantList& parameters)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(QStringLiteral("The statement cannot be prepared: %1").arg(errorText(query.lastError())));
    for (const QVariant& parameter : parameters)
        query.addBindValue(parameter);
    if (!query.exec())
        throw DbError(QStringLiteral("The statement failed: %1").arg(errorText(query.lastError())));

    Result result;
    result.rowsAffected = query.isSelect() ? 0 : query.numRowsAffected();
    while (query.next())
        result.rows.append(Row(query.record()));
    if (query.lastError().isValid())
        throw DbError(QStringLiteral("Reading the rows failed: %1").arg(errorText(query.lastError())));
    return result;
}

} // namespace Db

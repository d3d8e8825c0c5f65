#include "store/StoredQuery.h"

#include "store/Connections.h"

namespace Store {

Db::Result runStoredQuery(const QString& name, const QVariantList& parameters)
{
    Db::Session session(OpenLocalConnection());
    const Db::Result found = session.run(QStringLiteral("select strSql from tStoredQuery where strName = ?"), { name });
    if (found.rows.isEmpty())
        throw DbError(QStringLiteral("The stored query %1 is missing from the database.").arg(name));
    try {
        return session.run(found.rows.last().text(QStringLiteral("strSql")), parameters);
    } catch (const DbError& error) {
        throw DbError(QStringLiteral("%1: %2").arg(name, error.text()));
    }
}

Db::Result runLocalStatement(const QString& sql, const QVariantList& parameters)
{
    Db::Session session(OpenLocalConnection());
    return session.run(sql, parameters);
}

QVariant textParameter(const QString& text, int size)
{
    if (text.size() > size)
        throw DbError(QStringLiteral("A text of %1 characters is longer than the %2 that can be stored.")
                          .arg(text.size())
                          .arg(size));
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant idParameter(const QString& text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("\"%1\" is not an id.").arg(text));
    return id;
}

QVariant dateParameter(const QDate& date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

} // namespace Store

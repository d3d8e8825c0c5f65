/*
 * Builds and refreshes the local file's schema and stored queries from SQL texts compiled into the
 * program's resources. createTables runs each schema statement, then replaceStoredQueries, then
 * inserts account row 1 with bitHasAcc 0. replaceStoredQueries empties tStoredQuery and re-inserts
 * each query file after running it under explain inside a savepoint.
 */
#include "store/DatabaseTables.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace Store {

namespace {

    // The files of data/database/, compiled in under ":/database" (store/CMakeLists.txt).
    QString builtInText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("The program lacks its database file %1.").arg(path));
        return QString::fromUtf8(file.readAll());
    }

    // The schema's statements end with ";" at the end of a line; "--" lines are comments.
    QStringList schemaStatements()
    {
        QStringList out;
        QString current;
        for (const QString& line : builtInText(QStringLiteral(":/database/schema.sql")).split(QLatin1Char('\n'))) {
            // Only a whole line that begins with "--" is dropped; a ';' inside a line does not end
            // a statement.
            if (line.trimmed().startsWith(QLatin1String("--")))
                continue;
            current += line + QLatin1Char('\n');
            if (line.trimmed().endsWith(QLatin1Char(';'))) {
                out.append(current.trimmed());
                current.clear();
            }
        }
        // Trailing text without a closing ';' is still kept as the last statement.
        if (!current.trimmed().isEmpty())
            out.append(current.trimmed());
        return out;
    }

    // The stored queries by name, their SQL texts as the program runs them.
    QMap<QString, QString> storedQueries()
    {
        QMap<QString, QString> queries;
        QDirIterator files(QStringLiteral(":/database/queries"), { QStringLiteral("*.sql") }, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            // The name is the file name without its last extension ("proc_GetAccInfo.sql" gives
            // "proc_GetAccInfo"); the map keeps names sorted.
            queries.insert(QFileInfo(path).completeBaseName(), builtInText(path).trimmed());
        }
        if (queries.isEmpty())
            throw DbError(QStringLiteral("The program lacks its stored queries."));
        return queries;
    }

} // namespace

void createTables(Db::Session& session)
{
    for (const QString& statement : schemaStatements())
        session.run(statement);
    replaceStoredQueries(session);
    session.run(QStringLiteral("insert into tAccount (intId, bitHasAcc) values (1, 0)"));
}

void replaceStoredQueries(Db::Session& session)
{
    // Read before the delete, so a missing query set throws before the table is emptied.
    const QMap<QString, QString> queries = storedQueries();
    session.run(QStringLiteral("delete from tStoredQuery"));
    for (auto query = queries.cbegin(); query != queries.cend(); ++query) {
        session.run(QStringLiteral("savepoint check_query"));
        try {
            // One null parameter per '?' in the text, so "where intId = ?" is prepared with one
            // value.
            session.run(
                QStringLiteral("explain ") + query.value(), QVariantList(query.value().count(QLatin1Char('?'))));
        } catch (const DbError& error) {
            throw DbError(QStringLiteral("The stored query %1 cannot be prepared: %2").arg(query.key(), error.text()));
        }
        // Undoes whatever the explain touched, then drops the savepoint.
        session.run(QStringLiteral("rollback to check_query"));
        session.run(QStringLiteral("release check_query"));
        session.run(
            QStringLiteral("insert into tStoredQuery (strName, strSql) values (?, ?)"), { query.key(), query.value() });
    }
}

} // namespace Store

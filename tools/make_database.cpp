// Builds the shipped "Brenholt.mdb": the schema, every stored query as a named SQL text, and
// the empty account row. Each query is prepared once here, so a broken one fails the build.
//   make_database <output file> <schema.sql> <queries folder>

#include "platform/Db.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// The schema's statements end with ";" at the end of a line; "--" lines are comments.
QStringList statements(const QString& schema)
{
    QStringList out;
    QString current;
    for (const QString& line : schema.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            out.append(current.trimmed());
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

void build(const QString& output, const QString& schemaPath, const QString& queriesPath)
{
    QFile::remove(output);
    QFile::remove(output + QStringLiteral("-wal"));
    QFile::remove(output + QStringLiteral("-shm"));
    QFile created(output);
    if (!created.open(QIODevice::WriteOnly, ProgramFolder::privateMode))
        throw DbError(QStringLiteral("cannot create %1").arg(output));
    created.close();

    Db::Connection connection;
    connection.driver = QStringLiteral("QSQLITE");
    connection.databaseName = output;
    Db::Session session(connection);
    for (const QString& statement : statements(readText(schemaPath)))
        session.run(statement);

    const QFileInfoList queries = QDir(queriesPath).entryInfoList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    for (const QFileInfo& query : queries) {
        const QString sql = readText(query.filePath()).trimmed();
        session.run(QStringLiteral("savepoint check_query"));
        try {
            session.run(QStringLiteral("explain ") + sql, QVariantList(sql.count(QLatin1Char('?'))));
        } catch (const DbError& error) {
            throw DbError(QStringLiteral("%1: %2").arg(query.fileName(), error.text()));
        }
        session.run(QStringLiteral("rollback to check_query"));
        session.run(QStringLiteral("release check_query"));
        session.run(QStringLiteral("insert into tStoredQuery (strName, strSql) values (?, ?)"),
            { query.completeBaseName(), sql });
    }
    session.run(QStringLiteral("insert into tAccount (intId, bitHasAcc) values (1, 0)"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make_database <output file> <schema.sql> <queries folder>\n");
        return 2;
    }
    try {
        build(args.at(1), args.at(2), args.at(3));
    } catch (const DbError& error) {
        std::fprintf(stderr, "make_database: %s\n", error.what());
        QFile::remove(args.at(1));
        return 1;
    }
    return 0;
}

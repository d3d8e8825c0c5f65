#include "store/Connections.h"

#include "platform/Http.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QHash>
#include <QUrlQuery>

namespace Store {

Db::Connection OpenLocalConnection()
{
    Db::Connection connection;
    connection.driver = QStringLiteral("QSQLITE");
    connection.databaseName = ProgramFolder::filePath(QStringLiteral("Brenholt.mdb"));
    return connection;
}

QUrl connectStringUrl()
{
    QUrl url(Settings::value(Settings::Key::MakerSite));
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/getwbcncr.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("a1"), Settings::value(Settings::Key::ConnectAccessA1));
    query.addQueryItem(QStringLiteral("b2"), Settings::value(Settings::Key::ConnectAccessB2));
    query.addQueryItem(QStringLiteral("c3"), Settings::value(Settings::Key::ConnectAccessC3));
    url.setQuery(query);
    return url;
}

Db::Connection OpenRemoteConnection()
{
    return OpenRemoteConnection(Settings::waitMs(Settings::Key::ConnectStringWaitSeconds));
}

Db::Connection OpenRemoteConnection(int timeoutMs)
{
    Http::Request request;
    request.url = connectStringUrl();
    request.timeoutMs = timeoutMs;
    request.maxBytes = 64 * 1024;
    const Http::Reply reply = Http::get(request);
    if (!reply.error.isEmpty())
        throw DbError(QStringLiteral("The remote connection string could not be fetched: %1").arg(reply.error));
    if (!reply.ok())
        throw DbError(
            QStringLiteral("The maker's site refused the remote connection string (status %1).").arg(reply.status));
    return remoteConnection(QString::fromUtf8(reply.body));
}

Db::Connection remoteConnection(const QString& connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw DbError(QStringLiteral("The maker's site sent an empty remote connection string."));

    static const QHash<QString, QString> aliases {
        { QStringLiteral("driver"), QStringLiteral("driver") },
        { QStringLiteral("provider"), QStringLiteral("driver") },
        { QStringLiteral("host"), QStringLiteral("host") },
        { QStringLiteral("server"), QStringLiteral("host") },
        { QStringLiteral("port"), QStringLiteral("port") },
        { QStringLiteral("database"), QStringLiteral("database") },
        { QStringLiteral("dbname"), QStringLiteral("database") },
        { QStringLiteral("user"), QStringLiteral("user") },
        { QStringLiteral("uid"), QStringLiteral("user") },
        { QStringLiteral("user id"), QStringLiteral("user") },
        { QStringLiteral("password"), QStringLiteral("password") },
        { QStringLiteral("pwd"), QStringLiteral("password") },
    };
    QHash<QString, QString> values;
    for (const QString& pair : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = aliases.value(pair.left(equals).trimmed().toLower());
        if (equals > 0 && !key.isEmpty())
            values.insert(key, pair.mid(equals + 1).trimmed());
    }

    const QString driver = values.value(QStringLiteral("driver"));
    if (driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0
        && driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) != 0)
        throw DbError(
            QStringLiteral("The remote connection string names no PostgreSQL database (driver \"%1\").").arg(driver));
    Db::Connection connection;
    connection.driver = QStringLiteral("QPSQL");
    connection.host = values.value(QStringLiteral("host"));
    connection.databaseName = values.value(QStringLiteral("database"));
    connection.user = values.value(QStringLiteral("user"));
    connection.password = values.value(QStringLiteral("password"));
    bool portOk = true;
    if (values.contains(QStringLiteral("port")))
        connection.port = values.value(QStringLiteral("port")).toInt(&portOk);
    if (connection.host.isEmpty() || connection.databaseName.isEmpty() || !portOk || connection.port == 0
        || connection.port > 65535)
        throw DbError(QStringLiteral("The remote connection string lacks a valid host, port or database."));
    return connection;
}

} // namespace Store

/*
 * Describes and opens the program's two databases: the local SQLite file in the program folder and
 * the maker's remote PostgreSQL catalogue. For the remote one, OpenRemoteConnection fetches a
 * connection string from connectStringUrl over https. remoteConnection parses it and has
 * tlsOptions set the stronger of its mode and the settings' mode, then the host is checked against
 * allowedRemoteHosts and a mode short of verify-full is logged. OpenRemoteSession opens the
 * session and turns a no-TLS refusal into plain words through noTlsText, which reads the mode back
 * from the first option tlsOptions wrote.
 */
#include "store/Connections.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Http.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

// PostgreSQL's TLS modes, weakest first.
const QStringList& sslModes()
{
    // A mode's index is its strength: sslStrength returns it and tlsOptions keeps the larger one.
    static const QStringList modes { QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
        QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full") };
    return modes;
}

// "verify-full", "Verify-Full" and "VerifyFull" name one mode.
qsizetype sslStrength(const QString& mode, const QString& source)
{
    // Trimmed, lowered and without hyphens, so " Verify-Full" becomes "verifyfull" and matches
    // index 5.
    const QString wanted = mode.trimmed().toLower().remove(QLatin1Char('-'));
    for (qsizetype i = 0; i < sslModes().size(); ++i) {
        // A copy, since remove changes the string it is called on.
        if (QString(sslModes().at(i)).remove(QLatin1Char('-')) == wanted)
            return i;
    }
    // An empty mode also reaches this throw, so an empty one must be checked for before the call,
    // as tlsOptions does for the reply.
    throw DbError(QStringLiteral("%1 asks for the unknown TLS mode \"%2\".").arg(source, mode));
}

// The system's certificate authorities (Debian's bundle): the system's libpq cannot name the
// system store by itself.
const QString systemCertificates = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");

// The stronger TLS mode of the connection string and of the settings, and the certificates to
// verify the server with: the settings' file, else for a verifying mode the system's
// authorities (libpq would verify with any file it is given, also in the weaker modes).
// Certificate files come only from the settings.
QString tlsOptions(const QString& replyMode)
{
    // An empty sslmode in the string counts as index 0 (disable), leaving the setting to decide.
    const qsizetype reply
        = replyMode.isEmpty() ? 0 : sslStrength(replyMode, QStringLiteral("The remote connection string"));
    // For example a string's "require" (3) against a setting's "prefer" (2) gives require; the
    // setting must itself name a known mode.
    const qsizetype mode
        = std::max(reply, sslStrength(Settings::value(Settings::Key::RemoteSslMode), Settings::fileName()));
    const QString options = QStringLiteral("sslmode=") + sslModes().at(mode);
    const QString rootCert = Settings::value(Settings::Key::RemoteSslRootCert).trimmed();
    const bool verifying = sslModes().at(mode).startsWith(QLatin1String("verify"));
    // Without a certificate file and below verify-ca, only the mode is passed.
    if (rootCert.isEmpty() && !verifying)
        return options;
    // A relative RemoteSslRootCert is taken from the program folder.
    const QString path = rootCert.isEmpty() ? systemCertificates
        : QDir::isAbsolutePath(rootCert)    ? rootCert
                                            : ProgramFolder::filePath(rootCert);
    // The path goes inside single quotes in a ';'-separated option list, so these characters
    // cannot be written there.
    if (path.contains(QLatin1Char(';')) || path.contains(QLatin1Char('\'')) || path.contains(QLatin1Char('\\')))
        throw DbError(QStringLiteral("The certificate file %1 cannot be named to the database driver.").arg(path));
    // For example "sslmode=verify-full;sslrootcert='/etc/ssl/certs/ca-certificates.crt'".
    return options + QStringLiteral(";sslrootcert='%1'").arg(path);
}

// The TLS mode a remote connection asks for, as tlsOptions put it first in its options.
QString sslModeOf(const Db::Connection& connection)
{
    // "sslmode=require;sslrootcert='x'" gives "require"; this relies on sslmode being the first
    // option.
    return connection.connectOptions.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('='), 1);
}

// A mode weaker than verify-full is the user's choice; each connection made with it is noted.
void noteWeakTls(const Db::Connection& connection)
{
    const QString mode = sslModeOf(connection);
    if (mode == QLatin1String("verify-full"))
        return;
    continueAfterFailure([&] {
        ErrorLog::ExceptionHandle(0,
            QStringLiteral("The remote catalogue at %1 was reached with sslmode=%2 (RemoteSslMode of %3): its "
                           "server's identity is not verified.")
                .arg(connection.host, mode, Settings::fileName()),
            QStringLiteral("OpenRemoteConnection"));
    });
}

// The driver's words ("server does not support SSL, but SSL was required") told plainly, with
// what asked for the encryption: the settings, or else the maker's connection string.
QString noTlsText(const Db::Connection& connection)
{
    const QString mode = sslModeOf(connection);
    const QString server
        = QStringLiteral("The catalogue's server at %1 takes no encrypted (TLS) connection, ").arg(connection.host);
    // The connection's mode is the larger of the two, so when it equals the setting's the setting
    // asked for TLS; otherwise only the connection string's stronger mode did.
    if (sslStrength(Settings::value(Settings::Key::RemoteSslMode), Settings::fileName())
        == sslStrength(mode, Settings::fileName()))
        return server
            + QStringLiteral("but the setting RemoteSslMode in %1 asks for one (%2). Please ask the maker for a "
                             "server with TLS, or, if you trust the network between you, set RemoteSslMode to "
                             "prefer there.")
                  .arg(ProgramFolder::filePath(Settings::fileName()), mode);
    return server
        + QStringLiteral("but the maker's connection string asks for one (SslMode %1). Please tell the maker.")
              .arg(mode);
}

QStringList allowedRemoteHosts()
{
    QStringList hosts;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // RemoteHosts is a blank-separated list, compared in lower case.
    for (const QString& host : Settings::value(Settings::Key::RemoteHosts).split(blanks, Qt::SkipEmptyParts))
        hosts.append(host.toLower());
    // With none set, the MakerSite host is the only host allowed.
    if (hosts.isEmpty())
        hosts.append(QUrl(Settings::value(Settings::Key::MakerSite)).host().toLower());
    return hosts;
}

} // namespace

namespace Store {

Db::Connection OpenLocalConnection()
{
    Db::Connection connection;
    connection.driver = QStringLiteral("QSQLITE");
    // Only the driver and the file path are set; the file lives beside the program.
    connection.databaseName = ProgramFolder::filePath(QStringLiteral("Brenholt.mdb"));
    return connection;
}

QUrl connectStringUrl()
{
    QUrl url(Settings::value(Settings::Key::MakerSite));
    QString base = url.path();
    // Trailing slashes go, so ".../a/" and ".../a" both give "/a/getwbcncr.asp".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/getwbcncr.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("a1"), Settings::value(Settings::Key::ConnectAccessA1));
    query.addQueryItem(QStringLiteral("b2"), Settings::value(Settings::Key::ConnectAccessB2));
    query.addQueryItem(QStringLiteral("c3"), Settings::value(Settings::Key::ConnectAccessC3));
    // setQuery replaces any query the MakerSite address carried.
    url.setQuery(query);
    return url;
}

Db::Connection OpenRemoteConnection(const Fetcher& fetch)
{
    return OpenRemoteConnection(Settings::waitMs(Settings::Key::ConnectStringWaitSeconds), fetch);
}

Db::Connection OpenRemoteConnection(int timeoutMs, const Fetcher& fetch)
{
    Http::Request request;
    request.url = connectStringUrl();
    // Checked before any request, so the access values are never sent over plain http.
    if (Http::sendsInClear(request.url))
        throw DbError(QStringLiteral("The access values are not sent over plain http. Please give MakerSite in %1 an "
                                     "https address.")
                          .arg(Settings::fileName()));
    request.originOnly = true; // the access values travel in the address
    request.timeoutMs = timeoutMs;
    // The reply is limited to 64 KiB.
    request.maxBytes = 64 * 1024;
    const Http::Reply reply = fetch ? fetch(request) : Http::get(request);
    // A transport error is reported before the HTTP status is looked at.
    if (!reply.error.isEmpty())
        throw DbError(QStringLiteral("The remote connection string could not be fetched: %1").arg(reply.error));
    if (!reply.ok())
        throw DbError(
            QStringLiteral("The maker's site refused the remote connection string (status %1).").arg(reply.status));
    // Decoded as UTF-8; an empty body is refused by remoteConnection.
    const Db::Connection connection = remoteConnection(QString::fromUtf8(reply.body));
    // Both sides are lowered, so the host matches in any case.
    if (!allowedRemoteHosts().contains(connection.host.toLower()))
        throw DbError(QStringLiteral("The maker's site named the database host %1, which %2 does not allow.")
                          .arg(connection.host, Settings::fileName()));
    // The weak-mode note is logged only for a host that was accepted.
    noteWeakTls(connection);
    return connection;
}

std::unique_ptr<Db::Session> OpenRemoteSession(const Db::Connection& connection)
{
    try {
        return std::make_unique<Db::Session>(connection);
    } catch (const DbError& refused) {
        // Any other refusal is rethrown unchanged.
        if (!refused.text().contains(QLatin1String("does not support SSL")))
            throw;
        continueAfterFailure(
            [&] { ErrorLog::ExceptionHandle(0, refused.text(), QStringLiteral("OpenRemoteSession")); });
        // The driver's own text has gone to the log; the caller gets the plain explanation.
        throw DbError(noTlsText(connection));
    }
}

Db::Connection remoteConnection(const QString& connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw DbError(QStringLiteral("The maker's site sent an empty remote connection string."));

    // Maps each lowered key to its canonical name; keys not listed are dropped.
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
        { QStringLiteral("sslmode"), QStringLiteral("sslmode") },
        { QStringLiteral("ssl mode"), QStringLiteral("sslmode") },
    };
    QHash<QString, QString> values;
    for (const QString& pair : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits, so a value may itself contain '='.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = aliases.value(pair.left(equals).trimmed().toLower());
        // A pair without '=' (index -1) or with nothing before it (index 0) is skipped; a repeated
        // key keeps its last value.
        if (equals > 0 && !key.isEmpty())
            values.insert(key, pair.mid(equals + 1).trimmed());
    }

    const QString driver = values.value(QStringLiteral("driver"));
    // "PostgreSQL" or "QPSQL" in any case; a missing driver compares as empty text and is refused.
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
    // Throws for an unknown sslmode or RemoteSslMode, and for a certificate path that cannot be
    // quoted.
    connection.connectOptions = tlsOptions(values.value(QStringLiteral("sslmode")));
    bool portOk = true;
    if (values.contains(QStringLiteral("port"))) {
        // A port such as "0", "70000" or "x" fails the check below; with no Port key,
        // connection.port keeps whatever Db::Connection starts it with.
        connection.port = values.value(QStringLiteral("port")).toInt(&portOk);
        portOk = portOk && connection.port >= 1 && connection.port <= 65535;
    }
    if (connection.host.isEmpty() || connection.databaseName.isEmpty() || !portOk)
        throw DbError(QStringLiteral("The remote connection string lacks a valid host, port or database."));
    return connection;
}

} // namespace Store

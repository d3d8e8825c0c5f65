#pragma once

#include "platform/Db.h"
#include "platform/Http.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Store {

// The two databases: the local file "Brenholt.mdb" of the program folder, which both
// programs share, and the maker's remote catalogue, whose connection string the maker's
// connect-string page gives at run time.

Db::Connection OpenLocalConnection();

// The connect-string page on the maker's site with the three access values, all settings.
QUrl connectStringUrl();

// How a request to the maker's site is awaited: Http::get when empty, or a wait that a
// progress dialog's buttons can cut short (an aborted request answers with an error).
using Fetcher = std::function<Http::Reply(const Http::Request&)>;

// Asks the connect-string page for the remote connection string and describes the
// connection it names. Waits at most `timeoutMs`, by default the setting
// ConnectStringWaitSeconds; no answer in that time, an error status, an empty reply, a
// string that names no PostgreSQL database or a host that Velloric.ini does not allow
// (RemoteHosts; by default the maker's host) is a DbError for the caller.
Db::Connection OpenRemoteConnection(const Fetcher& fetch = {});
Db::Connection OpenRemoteConnection(int timeoutMs, const Fetcher& fetch = {});

// Opens the connection OpenRemoteConnection described. A server that takes no TLS while the
// connection asks for it is a DbError in plain words that names what asked for it (the
// setting RemoteSslMode and the settings file by its full path, or the connection string);
// the driver's own text goes to the error log.
std::unique_ptr<Db::Session> OpenRemoteSession(const Db::Connection& connection);

// "Driver=PostgreSQL;Host=...;Port=...;Database=...;User=...;Password=...;SslMode=..." (keys
// in any case; also Server, Uid, User Id, Pwd and SSL Mode). Only a PostgreSQL database is
// accepted. The connection takes the stronger of its sslmode and Velloric.ini's
// RemoteSslMode, and the certificates of RemoteSslRootCert; an unknown mode is a DbError.
Db::Connection remoteConnection(const QString& connectionString);

} // namespace Store

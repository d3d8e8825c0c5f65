#pragma once

#include <QString>

// What the programs must not build in: addresses, access values and account keys. Read from
// "Velloric.ini" in the program folder; a key missing there takes its default from one table.
namespace Settings {

enum class Key {
    MakerSite, // base address of the maker's pages ("appdirect.asp", "getwbcncr.asp")
    HomePage, // start page of the submitter's browser; a bare name is a file of the program folder
    ConnectAccessA1, // access values sent to the connect-string page
    ConnectAccessB2,
    ConnectAccessC3,
    SearchApiUrl, // the web search API's address, up to and without the query
    SearchApiKey, // the web search API's account key; never logged
    SkippedHost, // result addresses containing this text are not fetched
    RemoteHosts, // hosts a remote connection string may name, split by blanks; "" the maker's host
    RemoteSslMode, // the least TLS the remote connection uses (PostgreSQL's sslmode names)
    RemoteSslRootCert, // the certificates that verify the remote server; a bare name is in the program folder
};

QString fileName(); // "Velloric.ini"
QString defaultValue(Key key);
QString value(Key key);

// The home page as an address: a bare file name becomes a file URL into the program folder.
QString homePageUrl();

} // namespace Settings

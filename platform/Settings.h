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
    BrowserWaitSeconds, // the longest a wait for the browser's load lasts
    ConnectStringWaitSeconds, // the longest the wait for the remote connection string lasts
    KeyringWaitSeconds, // the longest a wait for the desktop's keyring lasts (it may ask to be unlocked)
    // The longest Trevalle waits after a schedule's last directory for its result page, and the longest either
    // program waits after a click for a page whose script stopped the form's send to send it itself
    LateResultWaitSeconds,
    ScheduleRunLimitSeconds, // the longest one directory's run of a schedule may take before Trevalle ends it
    DatabaseWaitSeconds, // the longest a program waits while another one holds the database's write lock
    // Host names of the directories whose field names the form filling renames; "" = none.
    SiteHostA,
    SiteHostB,
    SiteHostC,
    SiteHostD,
    SiteHostE,
    SiteHostG,
    SiteHostH,
    SiteHostI,
    StrictSubmitPage, // the one submission page filled by the case-sensitive field names
    RemoteHosts, // hosts a remote connection string may name, split by blanks; "" the maker's host
    RemoteSslMode, // the least TLS the remote connection uses (PostgreSQL's sslmode names)
    RemoteSslRootCert, // the certificates that verify the remote server; a bare name is in the program folder
};

QString fileName(); // "Velloric.ini"
QString keyName(Key key); // as the file spells it: "MakerSite"

// The file holds the account key: only its owner may read or write it (0600). Every reading
// takes back what others were given, whoever wrote the file last.
QString defaultValue(Key key);
QString value(Key key);

// A "...WaitSeconds" key in milliseconds; a value that is no positive number of seconds
// takes the default.
int waitMs(Key key);

// The home page as an address: a bare file name becomes a file URL into the program folder.
QString homePageUrl();

// What a new user must set up first, as the shipped file leaves all three unset. Each gives ""
// when it is set, else the text that says what is missing and where to set it.
// The maker's site: MakerSite names a site other than the shipped placeholder.
QString makerSiteUnset();
// The remote catalogue: the maker's site and at least one of its access values.
QString catalogueUnset();
// The web search account: its key.
QString searchKeyUnset();

} // namespace Settings

#pragma once

#include "platform/Failure.h"
#include "store/Connections.h"

#include <QUrl>

// What the catalogue update and the broken-link report share around their remote work.
namespace Store {

// The computer went offline while a remote operation ran.
class ConnectionLost : public Failure {
public:
    ConnectionLost();
};

// The text every remote operation shows when the computer is offline.
QString notConnectedText();

// Throws ConnectionLost unless GetConnectionType says the computer is online.
void requireConnection();

// Whether the maker's site answers: one HTTP request with a time-out to the home page when
// it is a web address, else to the maker's site (the default home page is a local file).
QUrl probeAddress();
bool probeMakerSite(const Fetcher& fetch = {}, int timeoutMs = 15000);

// What to tell when the maker's site did not answer the probe: that the computer is not
// connected when the connection check says so, else that the site did not answer, which
// address that was and the setting in Velloric.ini that names it.
QString siteSilentText();

// A statement the remote database refused (a table or column it lacks, a right it withholds):
// the driver's text goes to the error log under `source`, and the user reads `inWords`.
[[noreturn]] void remoteRefused(const DbError& refused, const QString& inWords, const QString& source);

// One remote operation at a time. They pump events while they wait, and a click inside the
// wait would start another over the catalogue and the windows the first one is working on.
class RemoteRun final {
public:
    RemoteRun();
    ~RemoteRun();
    RemoteRun(const RemoteRun&) = delete;
    RemoteRun& operator=(const RemoteRun&) = delete;

    bool started() const { return m_started; } // false while another one runs

private:
    bool m_started;
};

} // namespace Store

#pragma once

#include "platform/Failure.h"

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
bool probeMakerSite(int timeoutMs = 15000);

// One remote operation at a time. They pump events while they wait, and a click that started
// another inside the wait would clear the cancel flag the first one still has to see.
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

#pragma once

#include <httplib.h>

#include <QString>

#include <thread>

// An HTTP server on 127.0.0.1 (or another address of this machine) at a free port, for the
// tests that talk to the network. Add handlers to `routes` before `start()`; it stops when the
// object goes.
class TestServer final {
public:
    TestServer() = default;
    ~TestServer();

    httplib::Server routes;

    void start(const QString& address = QStringLiteral("127.0.0.1"));
    int port() const { return m_port; }
    QString url(const QString& path) const; // "http://ADDRESS:PORT" + path

    // Serves a directory's page `page` at /submit and its answer `answer` to a post to /post, each
    // with its HTTP status, and starts.
    void serveDirectory(const char* page, const char* answer, int pageStatus = 200, int answerStatus = 200);

private:
    std::thread m_thread;
    int m_port = 0;
    QString m_address;
};

/*
 * Runs an httplib server for a test on a thread of its own. start() binds a free port on the
 * address, listens on that thread and returns only once the server runs. The destructor stops the
 * server and joins the thread.
 */
#include "tests/support/TestServer.h"

#include <stdexcept>

TestServer::~TestServer()
{
    routes.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TestServer::start(const QString& address)
{
    m_address = address;
    m_port = routes.bind_to_any_port(address.toStdString());
    if (m_port <= 0)
        throw std::runtime_error("the test server could not bind to " + address.toStdString());
    m_thread = std::thread([this] { routes.listen_after_bind(); });
    // Waiting for is_running() means the server is already serving when start() returns.
    while (!routes.is_running())
        std::this_thread::yield();
}

QString TestServer::url(const QString& path) const
{
    return QStringLiteral("http://%1:%2%3").arg(m_address).arg(m_port).arg(path);
}

void TestServer::serveDirectory(const char* page, const char* answer, int pageStatus, int answerStatus)
{
    routes.Get("/submit", [page, pageStatus](const httplib::Request&, httplib::Response& response) {
        response.status = pageStatus;
        response.set_content(page, "text/html");
    });
    routes.Post("/post", [answer, answerStatus](const httplib::Request&, httplib::Response& response) {
        response.status = answerStatus;
        response.set_content(answer, "text/html");
    });
    start();
}

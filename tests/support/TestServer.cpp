#include "tests/support/TestServer.h"

#include <stdexcept>

TestServer::~TestServer()
{
    routes.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TestServer::start()
{
    m_port = routes.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the test server could not bind to 127.0.0.1");
    m_thread = std::thread([this] { routes.listen_after_bind(); });
    while (!routes.is_running())
        std::this_thread::yield();
}

QString TestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

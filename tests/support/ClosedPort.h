#pragma once

#include <QString>

#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>
#include <unistd.h>

// A port on 127.0.0.1 where nothing answers, for the tests of a refused connection. The
// system hands it out and this object holds it without listening: a connection is refused,
// and no other test can bind it while the object lives (a port closed again could be).
class ClosedPort final {
public:
    ClosedPort()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no port on 127.0.0.1 could be held");
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return m_port; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private:
    int m_socket;
    int m_port = 0;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A server on 127.0.0.1 that answers a request's path (with its query, else without it) with
// bytes written exactly as given,
// for the answers no well-behaved server sends: bodies that break off, encodings that lie.
// A path without an answer gets silence: the connection stays open and nothing comes. It runs
// on the test's own thread, so it answers while the code under test waits in an event loop.
// Given a TLS configuration with a certificate, it speaks https.
class RawServer final : public QObject {
public:
    explicit RawServer(const QSslConfiguration& tls = {})
        : m_secure(!tls.localCertificate().isNull())
    {
        if (m_secure) {
            auto* server = new QSslServer;
            server->setSslConfiguration(tls);
            m_server.reset(server);
        } else
            m_server = std::make_unique<QTcpServer>();
        m_server->listen(QHostAddress::LocalHost);
        // Only once a TLS handshake is done does an https connection wait here.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                m_open.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    // `close`: the server closes the connection once the bytes are written.
    void route(const QByteArray& path, const QByteArray& bytes, bool close = true)
    {
        m_routes.insert(path, { bytes, close });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(m_secure ? "https" : "http"))
            .arg(m_server->serverPort())
            .arg(path);
    }

    int requests() const { return m_requests; } // complete requests seen so far
    QByteArray lastRequest() const { return m_lastRequest; } // its request line and headers

    // Connections the client has not closed yet.
    int openConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket>& socket : m_open)
            open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return open;
    }

private:
    struct Route {
        QByteArray bytes;
        bool close = true;
    };

    void answer(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray path = pending.split(' ').value(1);
        m_lastRequest = pending;
        pending.clear();
        ++m_requests;
        auto route = m_routes.constFind(path);
        if (route == m_routes.constEnd())
            route = m_routes.constFind(path.left(path.indexOf('?')));
        if (route == m_routes.constEnd())
            return;
        socket->write(route->bytes);
        socket->flush();
        if (route->close)
            socket->disconnectFromHost();
    }

    bool m_secure;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_open;
    int m_requests = 0;
    QByteArray m_lastRequest;
};

/*
 * Gives each published title a local socket of its own, whose path carries the user id and the
 * title in hex, so another instance finds it just by connecting to that path. publish listens
 * there and files the server and a window source under the title. answer brings that window
 * forward on the line "activate". lockStartup puts the check and publish under one lock file.
 */
#include "platform/WindowFinder.h"

#include "platform/Failure.h"
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr int timeoutMs = 2000;
const QByteArray activateRequest = QByteArrayLiteral("activate\n");

QString socketFolder()
{
    return RuntimeFolder::path();
}

QString userPrefix()
{
    return QStringLiteral("velloric-%1-").arg(getuid());
}

// One socket per user and title; the title is spelt out in hexadecimal so its blanks count.
QString socketPath(const QString& title)
{
    // A title "A b" becomes 412062 in UTF-8 hex, so the path ends in velloric-<uid>-412062.
    return QDir(socketFolder()).filePath(userPrefix() + QString::fromLatin1(title.toUtf8().toHex()));
}

bool connectTo(QLocalSocket& socket, const QString& title)
{
    socket.connectToServer(socketPath(title));
    // False when nothing listens on the path, or when the connection takes over 2000 ms.
    return socket.waitForConnected(timeoutMs);
}

void bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

WindowFinder::WindowFinder(QObject* parent)
    : QObject(parent)
{
}

WindowFinder::~WindowFinder()
{
    for (QLocalServer* server : std::as_const(m_servers))
        server->close();
}

bool WindowFinder::findWindow(const QString& title)
{
    QLocalSocket socket;
    return connectTo(socket, title);
}

bool WindowFinder::activateWindow(const QString& title)
{
    QLocalSocket socket;
    if (!connectTo(socket, title))
        return false;
    socket.write(activateRequest);
    // True once the request is written; whether the window came forward is not reported.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

std::unique_ptr<QLockFile> WindowFinder::lockStartup(int timeoutMs)
{
    auto lock = std::make_unique<QLockFile>(QDir(socketFolder()).filePath(userPrefix() + QStringLiteral("start.lock")));
    if (!lock->tryLock(timeoutMs))
        throw Failure(QStringLiteral("Velloric cannot start: another start has held %1 for %2 seconds.")
                          .arg(lock->fileName())
                          .arg(timeoutMs / 1000));
    return lock;
}

bool WindowFinder::publish(const QString& title, WindowSource window)
{
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only called when no instance answered: a socket file left there belongs to a program
    // that ended without removing it.
    QLocalServer::removeServer(socketPath(title));
    if (!server->listen(socketPath(title))) {
        delete server;
        return false;
    }
    m_servers.insert(title, server);
    m_windows.insert(title, std::move(window));
    connect(server, &QLocalServer::newConnection, this, [this, title] { answer(title); });
    return true;
}

void WindowFinder::answer(const QString& title)
{
    QLocalServer* server = m_servers.value(title);
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, title] {
            // A partial line stays buffered and is checked again on the next readyRead; any other
            // line is ignored.
            if (!socket->canReadLine() || socket->readLine() != activateRequest)
                return;
            // The source is asked at each request, so a window made after publish is found; a null
            // one brings nothing forward.
            if (QWidget* window = m_windows.value(title)())
                bringToFront(window);
        });
    }
}

#pragma once

#include "platform/HttpAnswerReader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// HTTP GET, bounded in time and size. Only http and https addresses; https checks the
// server's certificate and host name against the system's certificates and ignores no error.
// The answer is read here, off the socket, so its framing is ours to check: an answer that is
// shorter than its Content-Length, breaks off anywhere inside its chunked body, ends in a
// transfer error or cannot be decoded is an error, never a short page. The body is decoded
// here (gzip, deflate), so the size cap holds on the bytes received and on the decoded ones
// whatever the server says the encoding is. The system's proxy settings are followed.
// Credentials go only to the origin (scheme, host, port) they were given for: a redirect
// elsewhere ends the request.
namespace Http {

struct Request {
    QUrl url;
    QString user; // HTTP Basic credentials; sent only when `user` is not empty
    QString password; // never logged
    bool originOnly = false; // the address itself carries secrets: no redirect to another origin
    // When set, an address it refuses, the first or a redirect's, is not fetched.
    std::function<bool(const QUrl&)> mayFetch;
    // When set, so is a server whose name resolves to an address it refuses (the first
    // request's or a redirect's): a name may lead anywhere, whatever it looks like. The
    // address checked is the one connected to. A request a proxy carries is the proxy's to
    // resolve: it is not checked here.
    std::function<bool(const QUrl&, const QHostAddress&)> mayConnect;
    int timeoutMs = 30000;
    qint64 maxBytes = 16 * 1024 * 1024;
};

struct Reply {
    int status = 0; // the HTTP status; 0 when no answer came
    QByteArray body; // decoded; empty when `error` is set
    QString error; // empty when the exchange itself worked, else sentences that end in a full stop
    QByteArray contentType;

    // The body decoded by the character set that the content type or the page's own head
    // declares; UTF-8 when neither names one that is known.
    QString text() const;

    // An answer came in full and its status is 2xx.
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// One request under way. It starts when made and sends `finished` once, also when it could
// not start; `abort` ends it at once with an error reply.
class Fetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fetch)

public:
    explicit Fetch(const Request& request, QObject* parent = nullptr);
    ~Fetch() override;

    bool isFinished() const { return m_finished; }
    const Reply& reply() const { return m_reply; }
    void abort();

signals:
    void finished();

private:
    QString where() const; // the address asked for, without credentials and query
    void send(const QUrl& url);
    void resolveThenConnect();
    void connectSocket(const QString& address);
    void writeRequest();
    void readAnswer();
    void socketFailed(QAbstractSocket::SocketError error);
    void afterRead();
    void keepCookies();
    bool redirects() const;
    void followRedirect();
    QByteArray cookieHeader() const;
    void dropSocket();
    void finish(const QString& error); // `error` is empty when the answer came in full
    void decodeBody();

    Request m_request;
    QTcpSocket* m_socket = nullptr;
    QNetworkProxy m_proxy; // the socket's own, or the proxy that is sent whole http requests
    bool m_viaForwardProxy = false;
    AnswerReader m_answer;
    bool m_headHandled = false;
    QNetworkCookieJar m_cookies; // kept across the redirects of this request
    QTimer m_timer;
    QUrl m_url; // where the request now goes
    int m_redirects = 0;
    bool m_finished = false;
    Reply m_reply;
};

// The same scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

// The machine itself: "localhost" (and its subdomains), 127.0.0.0/8, ::1.
bool isLoopbackHost(const QString& host);

// The machine itself or an address of a local network: loopback, 10/8, 172.16/12, 192.168/16,
// 169.254/16 (link-local), fc00::/7 (unique local) and fe80::/10 (link-local), the unspecified
// addresses (0.0.0.0/8, ::), which reach this machine, and this machine's own addresses.
bool isLocalNetworkAddress(const QHostAddress& address);
// The same for a host as an address spells it ("localhost" and its subdomains too); a name
// is not resolved here.
bool isLocalNetworkHost(const QString& host);

// What is sent to `url` crosses the network in clear: plain http to another machine.
bool sendsInClear(const QUrl& url);

// Waits for one request over a local event loop, so the window stays alive meanwhile.
Reply get(const Request& request);
// The same for a request under way, which something the loop runs may `abort`.
Reply wait(Fetch& fetch);

} // namespace Http

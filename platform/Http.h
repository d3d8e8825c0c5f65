#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// HTTP GET, bounded in time and size. Only http and https addresses. The body is decoded
// here (gzip, deflate), so the size cap holds on the bytes received and on the decoded ones
// whatever the server says the encoding is. An answer that is shorter than its Content-Length,
// ends in a transfer error or cannot be decoded is an error, never a short page. A chunked
// answer cut off between its chunks can still pass as whole now and then: the network reply
// does not show the chunk framing, and it sometimes ends such a reply without an error.
// Credentials go only to the origin (scheme, host, port) they were given for: a redirect
// elsewhere ends the request.
namespace Http {

struct Request {
    QUrl url;
    QString user; // HTTP Basic credentials; sent only when `user` is not empty
    QString password; // never logged
    int timeoutMs = 30000;
    qint64 maxBytes = 16 * 1024 * 1024;
};

struct Reply {
    int status = 0; // the HTTP status; 0 when no answer came
    QByteArray body; // decoded; empty when `error` is set
    QString error; // empty when the exchange itself worked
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
    enum class End { Answered, TimedOut, TooLarge, Stopped, RedirectRefused };

    void send(const QUrl& url);
    void readBody();
    bool followRedirect(); // true when a redirect was checked and sent on
    void finish(End end);
    QString transferError(End end) const;
    void decodeBody();

    Request m_request;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_network;
    QTimer m_timer;
    QUrl m_url; // where the request now goes
    int m_redirects = 0;
    QByteArray m_received; // the body as it came, before decoding
    QString m_redirectRefusal;
    bool m_finished = false;
    Reply m_reply;
};

// Waits for one request over a local event loop, so the window stays alive meanwhile.
Reply get(const Request& request);

} // namespace Http

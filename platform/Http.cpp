#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include <zlib.h>

#include <optional>

namespace Http {

namespace {

    constexpr int MaxRedirects = 5;

    bool allowedScheme(const QUrl& url)
    {
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }

    bool sameOrigin(const QUrl& a, const QUrl& b)
    {
        return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
            == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
    }

    // Redirects are followed here, not by Qt, so each target is checked before anything is sent.
    QNetworkRequest networkRequest(const Request& request, const QUrl& url)
    {
        QNetworkRequest out(url);
        out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Naming the encodings ourselves keeps Qt from decoding the body unseen: the size cap
        // must see every byte, before and after decoding.
        out.setRawHeader("Accept-Encoding", "gzip, deflate");
        if (!request.user.isEmpty()) {
            const QByteArray pair = (request.user + QLatin1Char(':') + request.password).toUtf8();
            out.setRawHeader("Authorization", "Basic " + pair.toBase64());
        }
        return out;
    }

    QByteArray declaredCharset(const QByteArray& contentType, const QByteArray& body)
    {
        static const QRegularExpression charset(
            QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"), QRegularExpression::CaseInsensitiveOption);
        for (const QByteArray& source : { contentType, body.left(2048) }) {
            const QRegularExpressionMatch match = charset.match(QString::fromLatin1(source));
            if (match.hasMatch())
                return match.captured(1).toLatin1();
        }
        return {};
    }

    // An error that the exchange itself had, not one that only restates the HTTP status.
    bool isTransferError(QNetworkReply::NetworkError error, int status)
    {
        if (error == QNetworkReply::NoError)
            return false;
        return status == 0 || error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolUnknownError
            || error == QNetworkReply::ProtocolFailure;
    }

    struct Decoded {
        QByteArray bytes;
        QString error; // empty when it worked
    };

    // One content encoding undone, never beyond `cap` bytes. `windowBits` picks the wrapper.
    Decoded inflateCapped(const QByteArray& in, int windowBits, qint64 cap)
    {
        z_stream stream {};
        if (inflateInit2(&stream, windowBits) != Z_OK)
            return { {}, QStringLiteral("the decoder could not start") };
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        Decoded out;
        char chunk[64 * 1024];
        int state = Z_OK;
        while (state == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            state = inflate(&stream, Z_NO_FLUSH);
            out.bytes.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
            if (out.bytes.size() > cap) {
                out.error = QStringLiteral("decoded, it is larger than %1 bytes").arg(cap);
                break;
            }
            if (state == Z_BUF_ERROR && stream.avail_in == 0)
                out.error = QStringLiteral("its encoded body ends early");
        }
        if (out.error.isEmpty() && state != Z_STREAM_END)
            out.error = QStringLiteral("its body is not what its encoding says (%1)")
                            .arg(QString::fromLatin1(stream.msg ? stream.msg : "broken data"));
        inflateEnd(&stream);
        return out;
    }

    Decoded decode(QByteArray body, const QByteArray& contentEncoding, qint64 cap)
    {
        QList<QByteArray> encodings = contentEncoding.toLower().split(',');
        // Encodings are listed in the order they were applied: undo the last first.
        for (auto it = encodings.crbegin(); it != encodings.crend(); ++it) {
            const QByteArray encoding = it->trimmed();
            Decoded step { body, {} };
            if (encoding == "gzip" || encoding == "x-gzip")
                step = inflateCapped(body, 15 + 16, cap);
            else if (encoding == "deflate") {
                step = inflateCapped(body, 15, cap);
                if (!step.error.isEmpty()) // some servers send deflate without its wrapper
                    step = inflateCapped(body, -15, cap);
            } else if (!encoding.isEmpty() && encoding != "identity")
                step.error
                    = QStringLiteral("its content encoding \"%1\" is unknown").arg(QString::fromLatin1(encoding));
            if (!step.error.isEmpty())
                return step;
            body = step.bytes;
        }
        return { body, {} };
    }

} // namespace

QString Reply::text() const
{
    const QByteArray charset = declaredCharset(contentType, body);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

Fetch::Fetch(const Request& request, QObject* parent)
    : QObject(parent)
    , m_request(request)
{
    if (!allowedScheme(request.url)) {
        m_reply.error = QStringLiteral("Only http and https addresses can be fetched: %1")
                            .arg(request.url.toDisplayString(QUrl::RemoveUserInfo));
        m_finished = true;
        QTimer::singleShot(0, this, &Fetch::finished);
        return;
    }
    m_manager = new QNetworkAccessManager(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(End::TimedOut); });
    m_timer.start(request.timeoutMs);
    send(request.url);
}

void Fetch::send(const QUrl& url)
{
    m_url = url;
    m_received.clear();
    m_network = m_manager->get(networkRequest(m_request, url));
    connect(m_network, &QNetworkReply::readyRead, this, &Fetch::readBody);
    connect(m_network, &QNetworkReply::finished, this, [this] {
        if (!followRedirect())
            finish(m_redirectRefusal.isEmpty() ? End::Answered : End::RedirectRefused);
    });
}

Fetch::~Fetch()
{
    if (m_network) {
        m_network->disconnect(this);
        m_network->abort();
    }
}

void Fetch::abort()
{
    finish(End::Stopped);
}

void Fetch::readBody()
{
    m_received += m_network->readAll();
    if (m_received.size() > m_request.maxBytes)
        finish(End::TooLarge);
}

bool Fetch::followRedirect()
{
    const int status = m_network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = m_network->rawHeader("Location").trimmed();
    if (status < 300 || status > 399 || location.isEmpty() || m_network->error() != QNetworkReply::NoError)
        return false;
    const QUrl target = m_url.resolved(QUrl::fromEncoded(location));
    const bool downgrade = m_url.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
    if (!allowedScheme(target) || downgrade)
        m_redirectRefusal = QStringLiteral("it redirects to %1, which is not fetched")
                                .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    else if (!m_request.user.isEmpty() && !sameOrigin(m_request.url, target))
        m_redirectRefusal
            = QStringLiteral("it redirects to another host, %1, which is not given the credentials").arg(target.host());
    else if (++m_redirects > MaxRedirects)
        m_redirectRefusal = QStringLiteral("it redirects more than %1 times").arg(MaxRedirects);
    if (!m_redirectRefusal.isEmpty())
        return false;
    m_network->disconnect(this);
    m_network->deleteLater();
    send(target);
    return true;
}

void Fetch::finish(End end)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    m_network->disconnect(this);
    if (m_network->isRunning())
        m_network->abort();
    else if (end == End::Answered)
        m_received += m_network->readAll();
    m_reply.status = m_network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_reply.contentType = m_network->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    m_reply.error = transferError(end);
    if (m_reply.error.isEmpty())
        decodeBody();
    m_received.clear();
    m_network->deleteLater();
    emit finished();
}

QString Fetch::transferError(End end) const
{
    const QString where = m_request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    switch (end) {
    case End::TimedOut:
        return QStringLiteral("No answer from %1 within %2 seconds.").arg(where).arg(m_request.timeoutMs / 1000.0);
    case End::TooLarge:
        return QStringLiteral("The answer from %1 is larger than %2 bytes.").arg(where).arg(m_request.maxBytes);
    case End::Stopped:
        return QStringLiteral("The request to %1 was stopped.").arg(where);
    case End::RedirectRefused:
        return QStringLiteral("The answer from %1 was not followed: %2.").arg(where, m_redirectRefusal);
    case End::Answered:
        break;
    }
    if (isTransferError(m_network->error(), m_reply.status))
        return QStringLiteral("%1: %2").arg(where, m_network->errorString());
    const QVariant length = m_network->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && m_reply.status != 204 && m_reply.status != 304 && length.toLongLong() != m_received.size())
        return QStringLiteral("The answer from %1 broke off after %2 of its %3 bytes.")
            .arg(where)
            .arg(m_received.size())
            .arg(length.toLongLong());
    return {};
}

void Fetch::decodeBody()
{
    const Decoded decoded = decode(m_received, m_network->rawHeader("Content-Encoding"), m_request.maxBytes);
    if (!decoded.error.isEmpty()) {
        m_reply.error
            = QStringLiteral("The answer from %1 cannot be used: %2.")
                  .arg(m_request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), decoded.error);
        return;
    }
    m_reply.body = decoded.bytes;
}

Reply get(const Request& request)
{
    Fetch fetch(request);
    QEventLoop loop;
    QObject::connect(&fetch, &Fetch::finished, &loop, &QEventLoop::quit);
    if (!fetch.isFinished())
        loop.exec();
    return fetch.reply();
}

} // namespace Http

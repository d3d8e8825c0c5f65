#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

namespace Http {

namespace {

    bool allowedScheme(const QUrl& url)
    {
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }

    QNetworkRequest networkRequest(const Request& request)
    {
        QNetworkRequest out(request.url);
        out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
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

Reply get(const Request& request)
{
    Reply reply;
    if (!allowedScheme(request.url)) {
        reply.error = QStringLiteral("Only http and https addresses can be fetched: %1")
                          .arg(request.url.toDisplayString(QUrl::RemoveUserInfo));
        return reply;
    }

    QNetworkAccessManager manager;
    QNetworkReply* network = manager.get(networkRequest(request));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;

    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        network->abort();
    });
    QObject::connect(network, &QNetworkReply::readyRead, &loop, [&] {
        reply.body += network->readAll();
        if (reply.body.size() > request.maxBytes) {
            tooLarge = true;
            network->abort();
        }
    });
    QObject::connect(network, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(request.timeoutMs);
    if (network->isRunning())
        loop.exec();
    timer.stop();

    if (!tooLarge && !timedOut)
        reply.body += network->readAll();
    reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply.contentType = network->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QString where = request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (timedOut)
        reply.error = QStringLiteral("No answer from %1 within %2 seconds.").arg(where).arg(request.timeoutMs / 1000.0);
    else if (tooLarge)
        reply.error = QStringLiteral("The answer from %1 is larger than %2 bytes.").arg(where).arg(request.maxBytes);
    else if (network->error() != QNetworkReply::NoError && reply.status == 0)
        reply.error = QStringLiteral("%1: %2").arg(where, network->errorString());
    if (!reply.error.isEmpty())
        reply.body.clear();
    return reply;
}

} // namespace Http

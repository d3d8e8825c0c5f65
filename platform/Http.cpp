/*
 * Runs one HTTP GET over a raw socket for each hop. Fetch picks a proxy, may resolve and check the
 * host's address, and connects, with TLS for https. It then writes a request head it builds itself
 * and feeds every read into an AnswerReader that checks the framing. Once a head is read, cookies
 * are kept and a 3xx with a Location calls send() again for the checked target: a fresh socket and
 * reader, but the same cookie jar, timer and redirect count. finish() acts once, for whatever ends
 * the request first, and only then undoes the content encodings under the same byte cap; get() and
 * wait() make this a blocking call over a local event loop.
 */
#include "platform/Http.h"

#include "platform/Windows1252.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkCookie>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

#include <zlib.h>

#include <algorithm>

namespace Http {

namespace {

    // Counted across the whole Fetch: five redirects are followed, and the sixth ends the request
    // with an error.
    constexpr int MaxRedirects = 5;

    // An invalid URL, such as a Location that does not parse, is refused like any other scheme.
    bool allowedScheme(const QUrl& url)
    {
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }

    // user:password in UTF-8, then Base64: user "a" with password "b" gives "Basic YTpi".
    QByteArray basicCredentials(const QString& user, const QString& password)
    {
        return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    }

    // The languages asked for, as the rest of Qt's network code words them.
    QByteArray acceptLanguage()
    {
        // The system locale's name with a hyphen: de_DE gives "de-DE,en,*" and en_GB gives
        // "en-GB,*", so English is not named twice.
        const QString locale = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
        // The C locale names no language, so English is asked for.
        if (locale == QLatin1String("C"))
            return "en,*";
        if (locale.startsWith(QLatin1String("en-")))
            return (locale + QLatin1String(",*")).toLatin1();
        return (locale + QLatin1String(",en,*")).toLatin1();
    }

    // The first proxy that the application or the system names for `url` and that can carry
    // the request: a SOCKS or tunnelling proxy is the socket's, a caching one takes only http.
    QNetworkProxy proxyFor(const QUrl& url)
    {
        // Candidates are taken in the factory's order. A caching proxy cannot tunnel, so for https
        // it is skipped and the next one is tried.
        for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
            const QNetworkProxy::ProxyType type = proxy.type();
            if (type == QNetworkProxy::NoProxy || type == QNetworkProxy::Socks5Proxy || type == QNetworkProxy::HttpProxy
                || (type == QNetworkProxy::HttpCachingProxy && url.scheme() == QLatin1String("http")))
                return proxy;
        }
        // No usable proxy in the list: the socket connects directly.
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }

    // The request target: the path and query, after the scheme and host for a proxy.
    QByteArray requestTarget(const QUrl& url, bool forProxy)
    {
        QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        if (forProxy)
            target.prepend(
                url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                    .toEncoded());
        return target;
    }

    QByteArray declaredCharset(const QByteArray& contentType, const QByteArray& body)
    {
        // The first charset= wins, quotes optional: "text/html; charset=\"ISO-8859-1\"" gives
        // ISO-8859-1.
        static const QRegularExpression charset(
            QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"), QRegularExpression::CaseInsensitiveOption);
        // The Content-Type is searched before the first 2048 body bytes, which is where a meta tag
        // would be. Read as Latin-1, every byte is one character, so bytes that are not UTF-8
        // never stop the match.
        for (const QByteArray& source : { contentType, body.left(2048) }) {
            const QRegularExpressionMatch match = charset.match(QString::fromLatin1(source));
            if (match.hasMatch())
                return match.captured(1).toLatin1();
        }
        return {};
    }

    // Pages labelled Latin-1 or ASCII are written in Windows-1252 in practice: their quotes and
    // dashes (0x80..0x9F) would read as control characters. Browsers read them so too.
    bool readsAsWindows1252(const QByteArray& charset)
    {
        // All labels are lower case and the charset is lowered before the lookup, so "ISO-8859-1"
        // matches too.
        static const QByteArrayList labels { "windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
            "iso_8859-1", "iso_8859-1:1987", "latin1", "l1", "cp819", "ibm819", "iso-ir-100", "csisolatin1", "us-ascii",
            "ascii", "ansi_x3.4-1968", "iso646-us", "csascii", "us", "cp367", "ibm367", "iso-ir-6" };
        return labels.contains(charset.toLower());
    }

    struct Decoded {
        QByteArray bytes;
        QString error; // empty when it worked
    };

    // One content encoding undone, never beyond `cap` bytes. `windowBits` picks the wrapper.
    Decoded inflateCapped(const QByteArray& in, int windowBits, qint64 cap)
    {
        // Zero-initialised, so zlib uses its default allocator, as inflateInit2 requires.
        z_stream stream {};
        if (inflateInit2(&stream, windowBits) != Z_OK)
            return { {}, QStringLiteral("the decoder could not start") };
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        Decoded out;
        // Output grows at most 64 KiB past the last check, so memory stays below cap plus one
        // chunk.
        char chunk[64 * 1024];
        int state = Z_OK;
        // Only Z_OK loops. Z_STREAM_END, any error code and Z_BUF_ERROR all end it.
        while (state == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            state = inflate(&stream, Z_NO_FLUSH);
            out.bytes.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
            if (out.bytes.size() > cap) {
                out.error = QStringLiteral("decoded, it is larger than %1 bytes").arg(cap);
                break;
            }
            // No progress and no input left means the stream stopped before its end marker: a
            // truncated body.
            if (state == Z_BUF_ERROR && stream.avail_in == 0)
                out.error = QStringLiteral("its encoded body ends early");
        }
        // Any other end without Z_STREAM_END reports zlib's message, such as a Z_DATA_ERROR. Input
        // left over after the end marker is not checked.
        if (out.error.isEmpty() && state != Z_STREAM_END)
            out.error = QStringLiteral("its body is not what its encoding says (%1)")
                            .arg(QString::fromLatin1(stream.msg ? stream.msg : "broken data"));
        // Reached on every path after a successful init, the cap's break included, so zlib's state
        // is always freed.
        inflateEnd(&stream);
        return out;
    }

    // The body is taken by value and replaced by each step's output. The cap holds on each step's
    // output.
    Decoded decode(QByteArray body, const QByteArray& contentEncoding, qint64 cap)
    {
        // An empty header splits to one empty entry, which leaves the body as it is. "gzip,
        // deflate" is undone deflate first, then gzip.
        QList<QByteArray> encodings = contentEncoding.toLower().split(',');
        // Encodings are listed in the order they were applied: undo the last first.
        for (auto it = encodings.crbegin(); it != encodings.crend(); ++it) {
            const QByteArray encoding = it->trimmed();
            Decoded step { body, {} };
            // zlib's window bits: 15+16 expects the gzip wrapper, 15 the zlib wrapper, -15 raw
            // deflate with no wrapper.
            if (encoding == "gzip" || encoding == "x-gzip")
                step = inflateCapped(body, 15 + 16, cap);
            else if (encoding == "deflate") {
                step = inflateCapped(body, 15, cap);
                // The raw retry runs on any error of the first try, the cap's error included.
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

    // Callers put words of their own after an error, so it ends as a sentence whatever the
    // system's text (a socket's "Connection refused") ends with.
    QString asSentence(const QString& text)
    {
        // "Connection refused" becomes "Connection refused."; an empty text stays empty, so
        // callers can still test isEmpty().
        static const QString ends = QStringLiteral(".!?");
        return text.isEmpty() || ends.contains(text.back()) ? text : text + QLatin1Char('.');
    }

} // namespace

QString Reply::text() const
{
    const QByteArray charset = declaredCharset(contentType, body);
    // Each byte maps to one character through the table, so the text is exactly as long as the
    // body.
    if (readsAsWindows1252(charset)) {
        QString text(body.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < body.size(); ++i)
            text[i] = Windows1252::charOf(uchar(body[i]));
        return text;
    }
    // A name Qt does not know gives an invalid decoder and falls through to UTF-8.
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
    // mayFetch is asked before the scheme is checked, and a refusal is the error reported even for
    // a non-http address.
    const bool refused = request.mayFetch && !request.mayFetch(request.url);
    if (!allowedScheme(request.url) || refused) {
        m_reply.error = asSentence((refused ? QStringLiteral("The address %1 is not fetched.")
                                            : QStringLiteral("Only http and https addresses can be fetched: %1"))
                                       .arg(request.url.toDisplayString(QUrl::RemoveUserInfo)));
        // isFinished() is already true, so wait() returns at once without running a loop.
        m_finished = true;
        // Queued, so a caller that connects after construction still receives it. Tied to this
        // object, so it is dropped if the Fetch is destroyed first.
        QTimer::singleShot(0, this, &Fetch::finished);
        return;
    }
    // One timer covers the whole request: name lookups, every redirect and the answer. send() does
    // not restart it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A timeout of 30000 ms reads "30 seconds"; 1500 reads "1.5 seconds".
        finish(QStringLiteral("No answer from %1 within %2 seconds.").arg(where()).arg(m_request.timeoutMs / 1000.0));
    });
    m_timer.start(request.timeoutMs);
    // Started from the event loop, so even a socket that fails at once reports to a caller
    // that connects to `finished` after making the request.
    QTimer::singleShot(0, this, [this] {
        // An abort() before the event loop ran has already finished the request, so nothing is
        // sent.
        if (!m_finished)
            send(m_request.url);
    });
}

Fetch::~Fetch()
{
    // Disconnects the socket first, so its abort sends nothing into this object while it is being
    // destroyed.
    dropSocket();
}

void Fetch::abort()
{
    // Does nothing after the request has finished, since finish() returns early.
    finish(QStringLiteral("The request to %1 was stopped.").arg(where()));
}

QString Fetch::where() const
{
    return m_request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

void Fetch::send(const QUrl& url)
{
    // Each hop gets a new socket and a fresh reader. The cookies, timer and redirect count carry
    // over.
    dropSocket();
    m_url = url;
    // The raw body gets the same cap as the decoded one.
    m_answer = AnswerReader(m_request.maxBytes);
    m_headHandled = false;
    const bool secure = url.scheme() == QLatin1String("https");
    m_proxy = proxyFor(url);
    // Only plain http goes through a forward proxy as a whole request. For https, an HTTP proxy is
    // handed to the socket, which tunnels through it.
    m_viaForwardProxy
        = !secure && (m_proxy.type() == QNetworkProxy::HttpProxy || m_proxy.type() == QNetworkProxy::HttpCachingProxy);
    if (secure) {
        auto* socket = new QSslSocket(this);
        socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
        connect(socket, &QSslSocket::encrypted, this, &Fetch::writeRequest);
        m_socket = socket;
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &Fetch::writeRequest);
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &Fetch::readAnswer);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Fetch::socketFailed);
    // With a forward proxy, the socket itself connects plainly, to the proxy's host.
    m_socket->setProxy(m_viaForwardProxy ? QNetworkProxy(QNetworkProxy::NoProxy) : m_proxy);
    // Without mayConnect, or behind any proxy, the host name goes to connectSocket unresolved.
    if (m_request.mayConnect && m_proxy.type() == QNetworkProxy::NoProxy)
        resolveThenConnect();
    else
        connectSocket(url.host(QUrl::FullyEncoded));
}

// The name is resolved here, and the address checked is the one connected to: a second
// lookup could answer otherwise.
void Fetch::resolveThenConnect()
{
    const QUrl url = m_url;
    QHostInfo::lookupHost(url.host(QUrl::FullyEncoded), this, [this, url](const QHostInfo& found) {
        // The URL is captured by value. A lookup that answers after the request finished or moved
        // to a redirect's URL is ignored.
        if (m_finished || m_url != url)
            return;
        const QList<QHostAddress> addresses = found.addresses();
        if (found.error() != QHostInfo::NoError || addresses.isEmpty()) {
            finish(QStringLiteral("The host of %1 was not found.").arg(url.toDisplayString(QUrl::RemoveUserInfo)));
            return;
        }
        // Only the first address is checked and tried. If it cannot be reached, the other
        // addresses are not tried.
        const QHostAddress& address = addresses.first();
        if (!m_request.mayConnect(url, address)) {
            finish(QStringLiteral("The address %1 is not fetched: it leads to %2.")
                       .arg(url.toDisplayString(QUrl::RemoveUserInfo), address.toString()));
            return;
        }
        // Connects to the checked address as text, so no second lookup takes place.
        connectSocket(address.toString());
    });
}

// `address`: the server's name, or the address it was resolved to; a secure connection checks
// the certificate against the name either way.
void Fetch::connectSocket(const QString& address)
{
    const bool secure = m_url.scheme() == QLatin1String("https");
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    // The URL's host is the peer name given for the certificate check, even when `address` is a
    // resolved IP.
    if (secure)
        static_cast<QSslSocket*>(m_socket)->connectToHostEncrypted(address, port, m_url.host(QUrl::FullyEncoded));
    else if (m_viaForwardProxy)
        m_socket->connectToHost(m_proxy.hostName(), m_proxy.port());
    else
        m_socket->connectToHost(address, port);
}

void Fetch::writeRequest()
{
    // Runs only after the TCP connect, or after the TLS handshake for https, so nothing goes out
    // unencrypted to an https server.
    QByteArray head = "GET " + requestTarget(m_url, m_viaForwardProxy) + " HTTP/1.1\r\n";
    // The authority keeps an explicit port, as in "h:8080", and drops user info.
    head += "Host: " + m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    head += "User-Agent: Mozilla/5.0\r\n";
    // Naming the encodings ourselves keeps them ours to undo: the size cap must see every
    // byte, before and after decoding.
    head += "Accept-Encoding: gzip, deflate\r\n";
    head += "Accept-Language: " + acceptLanguage() + "\r\n";
    // Credentials go only while the current hop shares the first address's origin.
    if (!m_request.user.isEmpty() && sameOrigin(m_request.url, m_url))
        head += "Authorization: " + basicCredentials(m_request.user, m_request.password) + "\r\n";
    // Only a forward proxy reads this header. A socket or tunnel proxy takes its credentials from
    // the QNetworkProxy itself.
    if (m_viaForwardProxy && !m_proxy.user().isEmpty())
        head += "Proxy-Authorization: " + basicCredentials(m_proxy.user(), m_proxy.password()) + "\r\n";
    const QByteArray cookies = cookieHeader();
    if (!cookies.isEmpty())
        head += "Cookie: " + cookies + "\r\n";
    // One answer per connection: a body with no length then ends at the close.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
}

QByteArray Fetch::cookieHeader() const
{
    QByteArrayList pairs;
    // The jar picks the cookies matching the current hop's domain, path and scheme; they are
    // joined as "a=1; b=2".
    for (const QNetworkCookie& cookie : m_cookies.cookiesForUrl(m_url))
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    return pairs.join("; ");
}

void Fetch::readAnswer()
{
    // The reader advances as far as the new bytes allow. afterRead() then acts on its state.
    m_answer.feed(m_socket->readAll());
    afterRead();
}

void Fetch::socketFailed(QAbstractSocket::SocketError error)
{
    if (error != QAbstractSocket::RemoteHostClosedError) {
        finish(QStringLiteral("%1: %2").arg(where(), m_socket->errorString()));
        return;
    }
    // A close ends a body that runs to the end of the connection; any other answer must
    // already be complete by its own framing.
    m_answer.feed(m_socket->readAll());
    m_answer.endOfStream();
    afterRead();
}

void Fetch::afterRead()
{
    // A framing failure is checked first, so a broken answer is never taken as a redirect or as
    // complete.
    if (m_answer.hasFailed()) {
        finish(QStringLiteral("The answer from %1 %2.").arg(where(), m_answer.error()));
        return;
    }
    if (!m_answer.headRead())
        return;
    // Once per hop, since send() resets the flag. A redirect is followed as soon as its head is
    // read, without waiting for its body.
    if (!m_headHandled) {
        m_headHandled = true;
        keepCookies();
        if (redirects()) {
            followRedirect();
            return;
        }
    }
    if (m_answer.isComplete())
        finish({});
}

void Fetch::keepCookies()
{
    // Each Set-Cookie header is parsed apart. Joined with ", " as header() does, the commas inside
    // expiry dates would blur them.
    for (const QByteArray& setCookie : m_answer.headerValues("set-cookie"))
        m_cookies.setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), m_url);
}

bool Fetch::redirects() const
{
    const int status = m_answer.status();
    // Any 3xx with a non-empty Location counts. A 3xx without one is the final answer.
    return status >= 300 && status <= 399 && !m_answer.header("location").isEmpty();
}

// Redirects are followed here, each target checked before anything is sent to it.
void Fetch::followRedirect()
{
    const QUrl target = m_url.resolved(QUrl::fromEncoded(m_answer.header("location")));
    // https to http is refused, even when mayFetch would allow the target.
    const bool downgrade = m_url.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
    QString refusal;
    // Origins are compared with the first address, not the previous hop. The counter only rises
    // for a target that passed the other checks.
    if (!allowedScheme(target) || downgrade || (m_request.mayFetch && !m_request.mayFetch(target)))
        refusal = QStringLiteral("it redirects to %1, which is not fetched")
                      .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    else if ((!m_request.user.isEmpty() || m_request.originOnly) && !sameOrigin(m_request.url, target))
        refusal
            = QStringLiteral("it redirects to another origin, %1, which is not given the credentials")
                  .arg(target
                           .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                           .toDisplayString());
    else if (++m_redirects > MaxRedirects)
        refusal = QStringLiteral("it redirects more than %1 times").arg(MaxRedirects);
    if (refusal.isEmpty())
        send(target);
    else
        finish(QStringLiteral("The answer from %1 was not followed: %2.").arg(where(), refusal));
}

void Fetch::dropSocket()
{
    if (!m_socket)
        return;
    // Disconnected first, so abort() sends no error or read signals back into finish().
    m_socket->disconnect(this);
    m_socket->abort();
    // deleteLater, since this can run inside one of the socket's own signals.
    m_socket->deleteLater();
    m_socket = nullptr;
}

void Fetch::finish(const QString& error)
{
    // The first cause wins: a timeout after a socket error, or an abort after the end, changes
    // nothing.
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    dropSocket();
    // Status and content type are kept even with an error, so a refused redirect still reports its
    // 3xx.
    m_reply.status = m_answer.status();
    m_reply.contentType = m_answer.header("content-type");
    m_reply.error = asSentence(error);
    // Only a complete answer is decoded. Otherwise the body stays empty.
    if (error.isEmpty())
        decodeBody();
    // Resetting the reader frees its raw body.
    m_answer = AnswerReader(); // the raw body is not needed any more
    emit finished();
}

void Fetch::decodeBody()
{
    // The decoded bytes are capped again by maxBytes, whatever the encoding claims.
    const Decoded decoded = decode(m_answer.body(), m_answer.header("content-encoding"), m_request.maxBytes);
    if (!decoded.error.isEmpty()) {
        m_reply.error = QStringLiteral("The answer from %1 cannot be used: %2.").arg(where(), decoded.error);
        return;
    }
    m_reply.body = decoded.bytes;
}

Reply get(const Request& request)
{
    // Lives on the stack. Its queued start runs inside wait()'s loop.
    Fetch fetch(request);
    return wait(fetch);
}

Reply wait(Fetch& fetch)
{
    QEventLoop loop;
    QObject::connect(&fetch, &Fetch::finished, &loop, &QEventLoop::quit);
    // Without this check, a fetch that had already sent `finished` would leave the loop waiting
    // for a signal that never comes.
    if (!fetch.isFinished())
        loop.exec();
    return fetch.reply();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

namespace {

    // The address `host` names, an IPv4 address mapped into IPv6 taken as the IPv4 one.
    QHostAddress addressOf(const QString& host)
    {
        // A host that is no address literal, such as a name, gives a null address.
        QHostAddress address(host);
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        return mapped ? QHostAddress(v4) : address;
    }

} // namespace

bool isLoopbackHost(const QString& host)
{
    // "LOCALHOST" and "a.localhost" both count, by name alone.
    const QString name = host.toLower();
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    return addressOf(host).isLoopback();
}

bool isLocalNetworkAddress(const QHostAddress& given)
{
    // Passed through its text so that addressOf() also turns a mapped IPv6 form into IPv4 here.
    const QHostAddress address = addressOf(given.toString());
    if (address.isLoopback())
        return true;
    // The subnets are parsed anew on every call.
    static const char* const networks[] = { "0.0.0.0/8", "::/128", "10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16",
        "169.254.0.0/16", "fc00::/7", "fe80::/10" };
    for (const char* network : networks) {
        if (address.isInSubnet(QHostAddress::parseSubnet(QString::fromLatin1(network))))
            return true;
    }
    // Every interface's addresses, so this machine's public address counts as local too.
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.cbegin(), own.cend(), [&](const QHostAddress& mine) { return mine.isEqual(address); });
}

bool isLocalNetworkHost(const QString& host)
{
    if (isLoopbackHost(host))
        return true;
    const QHostAddress address = addressOf(host);
    // A name is not an address literal, so it gives a null address and false here.
    return !address.isNull() && isLocalNetworkAddress(address);
}

bool sendsInClear(const QUrl& url)
{
    // https is never in clear, and plain http to a loopback host does not cross the network.
    return url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host());
}

} // namespace Http

#include "platform/Http.h"
#include "platform/HttpAnswerReader.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTimer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

class HttpTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.routes.Get("/text",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("plain answer", "text/plain"); });
        server.routes.Get("/auth", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization"), "text/plain");
        });
        server.routes.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        server.routes.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 3000) {
                    sink.done();
                    return true;
                }
                const std::string part(1000, char('a' + offset / 1000));
                return sink.write(part.data(), part.size());
            });
        });
        server.routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.routes.Get("/windows-1252", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("caf\xe9 \x80", "text/plain; charset=windows-1252");
        });
        // Pages labelled Latin-1 or ASCII with the typographic marks of Windows-1252.
        server.routes.Get("/latin1-header", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("it\x92s \x93so\x94 \x97 done\x85", "text/html; charset=ISO-8859-1");
        });
        server.routes.Get("/ascii-meta", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=us-ascii\">it\x92s", "text/html");
        });
        server.routes.Get("/meta", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>", "text/html");
        });
        server.start();
    }

    Http::Reply fetch(const QString& path, int timeoutMs = 5000, qint64 maxBytes = 1 << 20)
    {
        Http::Request request;
        request.url = QUrl(server.url(path));
        request.timeoutMs = timeoutMs;
        request.maxBytes = maxBytes;
        return Http::get(request);
    }

    TestServer server;
};

TEST_F(HttpTest, ReadsTheBodyAndStatus)
{
    const Http::Reply reply = fetch(QStringLiteral("/text"));
    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, QByteArray("plain answer"));
}

TEST_F(HttpTest, JoinsAChunkedBodyInOrder)
{
    const Http::Reply reply = fetch(QStringLiteral("/chunked"));
    ASSERT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.body, QByteArray(1000, 'a') + QByteArray(1000, 'b') + QByteArray(1000, 'c'));
}

TEST_F(HttpTest, SendsBasicCredentialsOnlyWhenGiven)
{
    Http::Request request;
    request.url = QUrl(server.url(QStringLiteral("/auth")));
    request.user = QStringLiteral("key");
    request.password = QStringLiteral("p:w");
    EXPECT_EQ(Http::get(request).body, QByteArray("Basic ") + QByteArray("key:p:w").toBase64());
    EXPECT_EQ(fetch(QStringLiteral("/auth")).body, QByteArray());
}

TEST_F(HttpTest, AnErrorStatusIsNotOkButKeepsItsBody)
{
    const Http::Reply reply = fetch(QStringLiteral("/fail"));
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, QByteArray("server trouble"));
}

TEST_F(HttpTest, AMissingPageIsNotOk)
{
    const Http::Reply reply = fetch(QStringLiteral("/nowhere"));
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 404);
}

TEST_F(HttpTest, GivesUpAfterTheTimeOut)
{
    const Http::Reply reply = fetch(QStringLiteral("/slow"), 200);
    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.error.contains(QLatin1String("No answer"))) << reply.error.toStdString();
    EXPECT_TRUE(reply.body.isEmpty());
}

TEST_F(HttpTest, KeepsTimersTickingWhileItWaits)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start(20);
    fetch(QStringLiteral("/slow"), 300);
    EXPECT_GT(ticks, 3);
}

TEST_F(HttpTest, DecodesTheTextByItsDeclaredCharacterSet)
{
    EXPECT_EQ(fetch(QStringLiteral("/windows-1252")).text(), QStringLiteral(u"café €"));
    EXPECT_TRUE(fetch(QStringLiteral("/meta")).text().contains(QStringLiteral(u"<body>café</body>")));
    EXPECT_EQ(fetch(QStringLiteral("/text")).text(), QStringLiteral("plain answer"));
    EXPECT_EQ(
        fetch(QStringLiteral("/latin1-header")).text(), QStringLiteral(u"it\u2019s \u201Cso\u201D \u2014 done\u2026"));
    EXPECT_TRUE(fetch(QStringLiteral("/ascii-meta")).text().endsWith(QStringLiteral(u"it\u2019s")));
}

TEST_F(HttpTest, RefusesAnAnswerLargerThanTheCap)
{
    const Http::Reply reply = fetch(QStringLiteral("/chunked"), 5000, 1500);
    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.error.contains(QLatin1String("larger"))) << reply.error.toStdString();
    EXPECT_TRUE(reply.body.isEmpty());
}

TEST(HttpSchemes, RefusesEverythingButHttpAndHttps)
{
    for (const char* address : { "file:///etc/passwd", "ftp://127.0.0.1/x", "not an address" }) {
        Http::Request request;
        request.url = QUrl(QString::fromLatin1(address));
        const Http::Reply reply = Http::get(request);
        EXPECT_FALSE(reply.ok()) << address;
        EXPECT_FALSE(reply.error.isEmpty()) << address;
    }
}

TEST(HttpRefused, ReportsANetworkError)
{
    const ClosedPort closed;
    Http::Request request;
    request.url = QUrl(closed.url(QStringLiteral("/")));
    request.timeoutMs = 3000;
    const Http::Reply reply = Http::get(request);
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.isEmpty());
}

// `bytes` compressed as gzip (windowBits 31) or as deflate with its zlib wrapper (15).
QByteArray compressed(const QByteArray& bytes, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray answer(const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + headers + "\r\n" + body;
}

QByteArray chunked(const QByteArray& body)
{
    return answer("Transfer-Encoding: chunked\r\n", body);
}

QByteArray withLength(const QByteArray& encoding, const QByteArray& body)
{
    const QByteArray encodingHeader = encoding.isEmpty() ? QByteArray() : "Content-Encoding: " + encoding + "\r\n";
    return answer(encodingHeader + "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
}

// Answers a client should take whole, and answers that must fail however they end.
TEST(HttpHostileAnswers, OnlyAWholeAnswerWithinTheCapIsAPage)
{
    const qint64 cap = 64 * 1024;
    const QByteArray text = "a page of plain text";
    const QByteArray gzipped = compressed(text, 31);
    const struct {
        const char* path;
        QByteArray bytes;
        const char* error; // a part of the error; nullptr when the page is whole
        bool close = true; // the server closes the connection after the bytes
    } cases[] = {
        { "/gzip", withLength("gzip", gzipped), nullptr },
        { "/deflate", withLength("deflate", compressed(text, 15)), nullptr },
        { "/until-close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + text, nullptr },
        { "/chunked-then-close", chunked("7\r\na page \r\nd\r\nof plain text\r\n0\r\n\r\n"), nullptr },
        { "/not-gzip", withLength("gzip", text), "not what its encoding says" },
        { "/not-gzip-and-large", withLength("gzip", QByteArray(cap * 4, 'x')), "larger than" },
        { "/gzip-bomb", withLength("gzip", compressed(QByteArray(cap * 64, '\0'), 31)), "larger than" },
        { "/gzip-cut", withLength("gzip", gzipped.left(gzipped.size() / 2)), "ends early" },
        { "/unknown-encoding", withLength("br", text), "unknown" },
        { "/short-body", answer("Content-Length: 100\r\n", QByteArray(50, 'x')), "" },
        { "/plain-large", withLength({}, QByteArray(cap + 1, 'x')), "larger than" },
        // Whole by their framing, whether or not the server then closes.
        { "/until-close-1.1", answer({}, text), nullptr },
        { "/chunked-extensions-trailers",
            answer("Transfer-Encoding: chunked\r\n",
                "7;name=value\r\na page \r\nD ; q=\"x;y\"\r\nof plain text\r\n0;last\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n"),
            nullptr },
        { "/chunked-kept-open", chunked("14\r\n" + text + "\r\n0\r\n\r\n"), nullptr, false },
        { "/length-kept-open", withLength({}, text), nullptr, false },
        { "/after-continue", "HTTP/1.1 100 Continue\r\n\r\n" + withLength({}, text), nullptr },
        // Cut anywhere before the end of the last chunk: an error as soon as the connection ends.
        { "/cut-inside-chunk", chunked("7\r\na page \r\nd\r\nof pl"), "inside a chunk" },
        { "/cut-at-chunk-end", chunked("7\r\na page "), "at the end of a chunk" },
        { "/cut-between-chunks", chunked("7\r\na page \r\n"), "between the chunks" },
        { "/cut-inside-size-line", chunked("7\r\na page \r\nd;na"), "inside a chunk-size line" },
        { "/cut-after-last-chunk", chunked("7\r\na page \r\n0\r\n"), "before the end" },
        { "/cut-inside-trailers", chunked("7\r\na page \r\n0\r\nX-Sum: 1\r\n"), "before the end" },
        { "/cut-before-any-chunk", chunked({}), "chunked body" },
        { "/cut-inside-head", "HTTP/1.1 200 OK\r\nContent-Le", "inside its headers" },
        { "/no-answer", {}, "did not come" },
        // Framing that cannot be read.
        { "/chunk-longer-than-its-size", chunked("3\r\na page\r\n0\r\n\r\n"), "longer than its size" },
        { "/broken-chunk-size", chunked("zz\r\nab\r\n0\r\n\r\n"), "broken chunk size" },
        { "/chunk-size-overflow", chunked("10000000000000000\r\nab\r\n"), "broken chunk size" },
        { "/chunked-large", chunked("10001\r\n" + QByteArray(cap + 1, 'x')), "larger than" },
        { "/other-transfer-coding", answer("Transfer-Encoding: gzip, chunked\r\n", "0\r\n\r\n"), "transfer encoding" },
        { "/lengths-differ", answer("Content-Length: 20\r\nContent-Length: 21\r\n", text),
            "unreadable Content-Length" },
        { "/length-not-a-number", answer("Content-Length: -20\r\n", text), "unreadable Content-Length" },
        { "/huge-head", answer("X-Filler: " + QByteArray(128 * 1024, 'h') + "\r\n", text), "headers larger" },
        { "/not-http", "SSH-2.0-server\r\n\r\n", "not an HTTP answer" },
    };
    RawServer server;
    for (const auto& c : cases)
        server.route(c.path, c.bytes, c.close);
    for (const auto& c : cases) {
        Http::Request request;
        request.url = QUrl(server.url(QString::fromLatin1(c.path)));
        request.timeoutMs = 5000;
        request.maxBytes = cap;
        const Http::Reply reply = Http::get(request);
        if (!c.error) {
            EXPECT_TRUE(reply.ok()) << c.path << ": " << reply.error.toStdString();
            EXPECT_EQ(reply.body, text) << c.path;
            continue;
        }
        EXPECT_FALSE(reply.ok()) << c.path;
        EXPECT_TRUE(reply.error.contains(QString::fromLatin1(c.error))) << c.path << ": " << reply.error.toStdString();
        EXPECT_TRUE(reply.body.isEmpty()) << c.path;
        EXPECT_FALSE(reply.error.contains(QLatin1String("No answer")))
            << c.path << " must fail as it ends, not by the time-out";
    }
}

// The reader takes an answer in any pieces, and a stream that ends before the answer's own
// end is never a complete answer: every split point and every cut is tried.
TEST(HttpAnswerReader, EverySplitReadsTheSameAnswerAndEveryCutFails)
{
    const QByteArray text = "a page of plain text";
    const QByteArray answers[] = {
        chunked("7;ext=1\r\na page \r\nd\r\nof plain text\r\n0\r\nX-Sum: 1\r\n\r\n"),
        chunked("7\na page \nd\nof plain text\n0\n\n"), // bare line feeds
        withLength({}, text),
        "HTTP/1.1 100 Continue\r\n\r\n" + withLength({}, text),
    };
    for (const QByteArray& bytes : answers) {
        Http::AnswerReader byteByByte;
        for (const char c : bytes)
            byteByByte.feed(QByteArray(1, c));
        EXPECT_TRUE(byteByByte.isComplete()) << bytes.toStdString() << byteByByte.error().toStdString();
        EXPECT_EQ(byteByByte.body(), text) << bytes.toStdString();
        for (qsizetype at = 0; at <= bytes.size(); ++at) {
            Http::AnswerReader split;
            split.feed(bytes.left(at));
            split.feed(bytes.mid(at));
            EXPECT_TRUE(split.isComplete()) << bytes.toStdString() << " split at " << at;
            EXPECT_EQ(split.body(), text) << bytes.toStdString() << " split at " << at;

            Http::AnswerReader cut;
            cut.feed(bytes.left(at));
            cut.endOfStream();
            EXPECT_EQ(cut.isComplete(), at == bytes.size()) << bytes.toStdString() << " cut at " << at;
            EXPECT_TRUE(cut.body().isEmpty() || cut.isComplete()) << "a cut answer keeps no body";
        }
    }
}

// Two certificates made for these tests, each its own issuer: one for 127.0.0.1, one for
// another host name.
constexpr const char* certificateFor127 = R"(-----BEGIN CERTIFICATE-----
MIIBnjCCAUSgAwIBAgIUBjecF4uSqkPGzvEjrWdUbKZkP/wwCgYIKoZIzj0EAwIw
GzEZMBcGA1UEAwwQdmVsbG9yaWMgdGVzdCBpcDAgFw0yNjEyMTQxNDQxMTRaGA8y
MTI2MTEyMDE0NDExNFowGzEZMBcGA1UEAwwQdmVsbG9yaWMgdGVzdCBpcDBZMBMG
ByqGSM49AgEGCCqGSM49AwEHA0IABEfi6CoZN5AoRJr4Y3KUi+zIYcoRs0VHjl1w
tj9j/cYIIIaFSRg85DmK9xH8MVL/jdwJN/95OalGIqVKbrXxC2ajZDBiMB0GA1Ud
DgQWBBQ27p4CzQ5hW99EzlKlYkOC4M8vmzAfBgNVHSMEGDAWgBQ27p4CzQ5hW99E
zlKlYkOC4M8vmzAPBgNVHRMBAf8EBTADAQH/MA8GA1UdEQQIMAaHBH8AAAEwCgYI
KoZIzj0EAwIDSAAwRQIhANST41JYUboAPhyD9SG/YcICW3+vV9DdI/fBigv1asTG
AiBuIO3/3nmVYWUjvfgMEjIRcSqPxKSoZbsjybMgUYYFBQ==
-----END CERTIFICATE-----
)";
constexpr const char* keyFor127 = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgK4fowsjqYqnIqI2M
JhH7rlhJB6Je1/XLpboBooOoy1ehRANCAARH4ugqGTeQKESa+GNylIvsyGHKEbNF
R45dcLY/Y/3GCCCGhUkYPOQ5ivcR/DFS/43cCTf/eTmpRiKlSm618Qtm
-----END PRIVATE KEY-----
)";
constexpr const char* certificateForAnotherHost = R"(-----BEGIN CERTIFICATE-----
MIIBrzCCAVWgAwIBAgIUREmLuvqs8guu8GleTsh5F08Iwv8wCgYIKoZIzj0EAwIw
HTEbMBkGA1UEAwwSdmVsbG9yaWMgdGVzdCBuYW1lMCAXDTI2MTIxNDE0NDExNFoY
DzIxMjYxMTIwMTQ0MTE0WjAdMRswGQYDVQQDDBJ2ZWxsb3JpYyB0ZXN0IG5hbWUw
WTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARbJhLwnFlfKJRrignI/XJ/CSHrS8i0
xCdO/Cx+CfO1E62aqpISFLfzWFql/ombXbVZfn+cnZDlqKljb5c4oq5/o3EwbzAd
BgNVHQ4EFgQU3J2ULmj6FwvZ1YqXKXbnAi0b9gIwHwYDVR0jBBgwFoAU3J2ULmj6
FwvZ1YqXKXbnAi0b9gIwDwYDVR0TAQH/BAUwAwEB/zAcBgNVHREEFTATghFlbHNl
d2hlcmUuaW52YWxpZDAKBggqhkjOPQQDAgNIADBFAiA3XviSaZt0ahFFKbmdDlq3
TyPV0+oOG902X8AHvSQOuwIhAPjOiAd+JMD4ZG5XPVJtA+F+AhXTkfUk3XO0llZf
gUou
-----END CERTIFICATE-----
)";
constexpr const char* keyForAnotherHost = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgU89UwHYg7GQJ5/C0
s5fV/gdH6heQfKjtEogUr53Z48OhRANCAARbJhLwnFlfKJRrignI/XJ/CSHrS8i0
xCdO/Cx+CfO1E62aqpISFLfzWFql/ombXbVZfn+cnZDlqKljb5c4oq5/
-----END PRIVATE KEY-----
)";

// The system's certificates plus `extra`, for as long as the object lives.
class TrustedCertificate final {
public:
    explicit TrustedCertificate(const char* certificate)
        : m_before(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_before;
        trusting.addCaCertificate(QSslCertificate(QByteArray(certificate)));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(m_before); }
    Q_DISABLE_COPY_MOVE(TrustedCertificate)

private:
    QSslConfiguration m_before;
};

// Over https the page comes only from a server whose certificate the system trusts and that
// names the host asked for; otherwise not even the request is sent.
TEST(HttpsAnswers, OnlyATrustedCertificateForTheHostCarriesTheRequest)
{
    const QByteArray text = "a page over TLS";
    const struct {
        const char* name;
        const char* certificate;
        const char* key;
        bool trusted;
        const char* error; // a part of the error; nullptr when the page comes
    } cases[] = {
        { "trusted, for this host", certificateFor127, keyFor127, true, nullptr },
        { "not trusted", certificateFor127, keyFor127, false, "self-signed" },
        { "trusted, for another host", certificateForAnotherHost, keyForAnotherHost, true, "host name" },
    };
    for (const auto& c : cases) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(QByteArray(c.certificate)));
        tls.setPrivateKey(QSslKey(QByteArray(c.key), QSsl::Ec));
        RawServer server(tls);
        server.route("/page", withLength({}, text));
        std::optional<TrustedCertificate> trust;
        if (c.trusted)
            trust.emplace(c.certificate);
        Http::Request request;
        request.url = QUrl(server.url(QStringLiteral("/page")));
        request.timeoutMs = 5000;
        const Http::Reply reply = Http::get(request);
        if (!c.error) {
            EXPECT_TRUE(reply.ok()) << c.name << ": " << reply.error.toStdString();
            EXPECT_EQ(reply.body, text) << c.name;
            continue;
        }
        EXPECT_EQ(reply.status, 0) << c.name;
        EXPECT_TRUE(reply.error.contains(QLatin1String(c.error), Qt::CaseInsensitive))
            << c.name << ": " << reply.error.toStdString();
        EXPECT_EQ(server.requests(), 0) << c.name;
    }
}

// A proxy set for the application is used: an http request goes to it with the whole address
// and the proxy's own credentials.
TEST(HttpProxy, AnHttpRequestGoesThroughTheProxyWithItsCredentials)
{
    RawServer proxy;
    proxy.route("http://pages.invalid/page?x=1", withLength({}, "through the proxy"));
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
        quint16(QUrl(proxy.url(QStringLiteral("/"))).port()), QStringLiteral("proxy user"), QStringLiteral("secret")));
    Http::Request request;
    request.url = QUrl(QStringLiteral("http://pages.invalid/page?x=1"));
    request.timeoutMs = 5000;
    const Http::Reply reply = Http::get(request);
    QNetworkProxy::setApplicationProxy(before);
    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.body, QByteArray("through the proxy"));
    EXPECT_TRUE(proxy.lastRequest().contains(
        "\r\nProxy-Authorization: Basic " + QByteArray("proxy user:secret").toBase64() + "\r\n"))
        << proxy.lastRequest().toStdString();
    EXPECT_TRUE(proxy.lastRequest().contains("\r\nHost: pages.invalid\r\n")) << proxy.lastRequest().toStdString();
}

// Credentials stay with the origin they were given for; pages without them follow redirects.
TEST(HttpRedirects, CredentialsNeverFollowARedirectToAnotherOrigin)
{
    TestServer other;
    std::atomic<int> otherRequests = 0;
    other.routes.Get("/auth", [&](const httplib::Request& req, httplib::Response& res) {
        ++otherRequests;
        res.set_content("other:" + req.get_header_value("Authorization"), "text/plain");
    });
    other.start();
    TestServer api;
    api.routes.Get("/elsewhere", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.url(QStringLiteral("/auth")).toStdString());
    });
    api.routes.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/auth"); });
    api.routes.Get("/auth", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("api:" + req.get_header_value("Authorization"), "text/plain");
    });
    api.start();

    auto get = [&](const QString& path, const QString& user) {
        Http::Request request;
        request.url = QUrl(api.url(path));
        request.user = user;
        request.password = user;
        request.timeoutMs = 5000;
        return Http::get(request);
    };
    const Http::Reply refused = get(QStringLiteral("/elsewhere"), QStringLiteral("key"));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QLatin1String("another origin"))) << refused.error.toStdString();
    EXPECT_EQ(otherRequests, 0);

    const QByteArray basic = "Basic " + QByteArray("key:key").toBase64();
    const Http::Reply here = get(QStringLiteral("/here"), QStringLiteral("key"));
    EXPECT_EQ(here.body, "api:" + basic) << "the same origin keeps them; " << here.status << here.error.toStdString();
    const Http::Reply followed = get(QStringLiteral("/elsewhere"), QString());
    EXPECT_EQ(followed.body, QByteArray("other:")) << followed.error.toStdString();
    EXPECT_EQ(otherRequests, 1);
}

// A cookie that a redirect sets goes with the request to its target, as a browser's would.
TEST(HttpHosts, TellThisMachineAndLocalNetworksFromTheInternet)
{
    const struct {
        const char* host;
        bool loopback;
        bool local;
    } cases[] = {
        { "127.0.0.1", true, true },
        { "127.255.0.9", true, true },
        { "localhost", true, true },
        { "LocalHost", true, true },
        { "db.localhost", true, true },
        { "::1", true, true },
        { "::ffff:127.0.0.1", true, true },
        { "10.0.0.1", false, true },
        { "10.255.255.255", false, true },
        { "172.16.0.1", false, true },
        { "172.31.255.254", false, true },
        { "172.15.255.255", false, false },
        { "172.32.0.1", false, false },
        { "192.168.1.1", false, true },
        { "192.169.0.1", false, false },
        { "169.254.169.254", false, true },
        { "::ffff:192.168.0.1", false, true },
        { "fc00::1", false, true },
        { "fd12:3456::1", false, true },
        { "fe80::1", false, true },
        { "febf::1", false, true },
        { "fec0::1", false, false },
        { "2001:db8::1", false, false },
        { "8.8.8.8", false, false },
        { "11.0.0.1", false, false },
        { "example.com", false, false },
        { "127.0.0.1.example", false, false },
        { "0.0.0.0", false, true },
        { "0.1.2.3", false, true },
        { "::", false, true },
        { "", false, false },
    };
    for (const auto& c : cases) {
        const QString host = QString::fromLatin1(c.host);
        EXPECT_EQ(Http::isLoopbackHost(host), c.loopback) << c.host;
        EXPECT_EQ(Http::isLocalNetworkHost(host), c.local) << c.host;
    }
    for (const QHostAddress& own : QNetworkInterface::allAddresses())
        EXPECT_TRUE(Http::isLocalNetworkAddress(own)) << own.toString().toStdString();
    // Addresses as a URL spells them reach the same verdict.
    for (const char* url : { "http://[::1]:8080/", "http://0x7f.1/", "http://2130706433/", "http://[fe80::1%25eth0]/" })
        EXPECT_TRUE(Http::isLocalNetworkHost(QUrl(QString::fromLatin1(url)).host())) << url;

    EXPECT_TRUE(Http::sendsInClear(QUrl(QStringLiteral("http://api.example/x"))));
    EXPECT_FALSE(Http::sendsInClear(QUrl(QStringLiteral("https://api.example/x"))));
    EXPECT_FALSE(Http::sendsInClear(QUrl(QStringLiteral("http://127.0.0.1:9/x"))));
}

// A page the caller refuses is not fetched, neither asked for nor reached by a redirect.
TEST(HttpRedirects, AnAddressTheCallerRefusesIsNeverAsked)
{
    std::atomic<int> refusedRequests = 0;
    TestServer refused;
    refused.routes.Get("/", [&refusedRequests](const httplib::Request&, httplib::Response& res) {
        ++refusedRequests;
        res.set_content("refused", "text/plain");
    });
    refused.start();
    TestServer allowed;
    allowed.routes.Get("/away", [&refused](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(refused.url(QStringLiteral("/")).toStdString());
    });
    allowed.routes.Get(
        "/here", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    allowed.start();

    auto get = [&](const QUrl& url) {
        Http::Request request;
        request.url = url;
        request.timeoutMs = 5000;
        request.mayFetch = [&allowed](const QUrl& target) { return target.port() == allowed.port(); };
        return Http::get(request);
    };
    EXPECT_EQ(get(QUrl(allowed.url(QStringLiteral("/here")))).body, "here");
    const Http::Reply redirected = get(QUrl(allowed.url(QStringLiteral("/away"))));
    EXPECT_FALSE(redirected.ok());
    EXPECT_TRUE(redirected.error.contains(QLatin1String("which is not fetched"))) << redirected.error.toStdString();
    const Http::Reply direct = get(QUrl(refused.url(QStringLiteral("/"))));
    EXPECT_EQ(direct.error, QStringLiteral("The address %1 is not fetched.").arg(refused.url(QStringLiteral("/"))));
    EXPECT_EQ(refusedRequests, 0);
}

TEST(HttpRedirects, ACookieSetOnTheWayGoesToTheTarget)
{
    TestServer site;
    site.routes.Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc; Path=/");
        res.set_redirect("/page");
    });
    site.routes.Get("/page", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    site.start();
    Http::Request request;
    request.url = QUrl(site.url(QStringLiteral("/login")));
    request.timeoutMs = 5000;
    const Http::Reply reply = Http::get(request);
    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.body, QByteArray("session=abc"));
}

} // namespace

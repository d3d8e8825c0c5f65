#include "platform/Http.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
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
    TestServer closed; // bound once, then gone: nothing listens on its port any more
    closed.start();
    const QUrl url(closed.url(QStringLiteral("/")));
    closed.routes.stop();
    Http::Request request;
    request.url = url;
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
    } cases[] = {
        { "/gzip", withLength("gzip", gzipped), nullptr },
        { "/deflate", withLength("deflate", compressed(text, 15)), nullptr },
        { "/until-close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + text, nullptr },
        { "/chunked-then-close",
            answer("Transfer-Encoding: chunked\r\n", "7\r\na page \r\nd\r\nof plain text\r\n0\r\n\r\n"), nullptr },
        { "/not-gzip", withLength("gzip", text), "not what its encoding says" },
        { "/not-gzip-and-large", withLength("gzip", QByteArray(cap * 4, 'x')), "larger than" },
        { "/gzip-bomb", withLength("gzip", compressed(QByteArray(cap * 64, '\0'), 31)), "larger than" },
        { "/gzip-cut", withLength("gzip", gzipped.left(gzipped.size() / 2)), "ends early" },
        { "/unknown-encoding", withLength("br", text), "unknown" },
        { "/short-body", answer("Content-Length: 100\r\n", QByteArray(50, 'x')), "" },
        { "/plain-large", withLength({}, QByteArray(cap + 1, 'x')), "larger than" },
    };
    RawServer server;
    for (const auto& c : cases)
        server.route(c.path, c.bytes);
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
    EXPECT_TRUE(refused.error.contains(QLatin1String("another host"))) << refused.error.toStdString();
    EXPECT_EQ(otherRequests, 0);

    const QByteArray basic = "Basic " + QByteArray("key:key").toBase64();
    const Http::Reply here = get(QStringLiteral("/here"), QStringLiteral("key"));
    EXPECT_EQ(here.body, "api:" + basic) << "the same origin keeps them; " << here.status << here.error.toStdString();
    const Http::Reply followed = get(QStringLiteral("/elsewhere"), QString());
    EXPECT_EQ(followed.body, QByteArray("other:")) << followed.error.toStdString();
    EXPECT_EQ(otherRequests, 1);
}

} // namespace

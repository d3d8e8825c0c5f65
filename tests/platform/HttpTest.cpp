#include "platform/Http.h"
#include "tests/support/TestServer.h"

#include <QTimer>

#include <gtest/gtest.h>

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

} // namespace

#pragma once

#include "platform/Settings.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A web search API on 127.0.0.1 with its result pages: a good one, a slow one, a huge one, a
// non-HTML one, one that answers only when the API goes, a missing one, one on the skipped host,
// one that is not on the web, and one that redirects (not among the answers at first); and,
// not among the answers, the pages of tests/fixtures/sentences under "/fixture/<file name>". The query 'nothing' gets
// an empty answer, 'error' a service error, 'ten' ten missing pages; an account key other than "k" is refused.
inline const char* const GoodPage = R"(<html><head><title>Dog Training Basics</title>
<meta name="keywords" content="dog training, clicker games, puppy, leash, agility">
</head><body>
<p>Dog training starts with patience and a calm voice every single day.</p>
<p>Clicker games make the lessons fun for young dogs and their owners alike. Every puppy needs a leash that fits well and does not pull on the neck.</p>
</body></html>)";

inline const char* const SlowPage = R"(<html><head></head><body>
<p>Slow pages still bring their sentences home once they finally arrive here.</p>
</body></html>)";

inline std::string resultFeed(const std::vector<std::string>& urls)
{
    std::string feed = "<?xml version=\"1.0\"?><feed><title>Web</title>";
    for (const std::string& url : urls)
        feed += "<entry><content><m:properties><d:Url m:type=\"Edm.String\">" + url
            + "</d:Url></m:properties></content></entry>";
    return feed + "</feed>";
}

class FakeSearchApi final {
public:
    FakeSearchApi()
    {
        auto page = [](const char* body, const char* type) {
            return [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); };
        };
        server.routes.Get("/page/good", page(GoodPage, "text/html"));
        server.routes.Get("/page/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content(SlowPage, "text/html");
        });
        server.routes.Get("/page/huge", [](const httplib::Request&, httplib::Response& res) {
            std::string body = "<html><body><p>The huge page holds this sentence that nobody should ever list.</p>";
            body += std::string(200000, ' ') + "</body></html>";
            res.set_content(body, "text/html");
        });
        server.routes.Get("/page/binary", [](const httplib::Request&, httplib::Response& res) {
            std::string bytes;
            for (int i = 0; i < 5000; ++i)
                bytes += char(i * 37 % 256);
            res.set_content(bytes, "application/octet-stream");
        });
        server.routes.Get("/page/silent", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(silentMutex);
            silentRelease.wait_for(lock, std::chrono::seconds(20), [this] { return closing; });
            res.set_content(GoodPage, "text/html");
        });
        server.routes.Get(R"(/fixture/([\w.-]+))", [](const httplib::Request& req, httplib::Response& res) {
            QFile file(
                TestProgramFolder::fixture(QStringLiteral("sentences/") + QString::fromStdString(req.matches[1])));
            if (!file.open(QIODevice::ReadOnly)) {
                res.status = 404;
                return;
            }
            res.set_content(file.readAll().toStdString(), "text/html");
        });
        server.routes.Get("/page/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(GoodPage, "text/html");
        });
        server.routes.Get("/page/redirect", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_redirect(redirectTarget);
        });
        server.routes.Get(R"(/skipped/.*)", [this](const httplib::Request&, httplib::Response& res) {
            skippedRequested = true;
            res.set_content(GoodPage, "text/html");
        });
        server.routes.Get("/Bing/Search/Web", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                queriesSeen.push_back(req.get_param_value("Query"));
            }
            const std::string query = req.get_param_value("Query");
            if (query == "'error'") {
                res.status = 500;
                res.set_content("<error>internal</error>", "application/xml");
            } else if (req.get_header_value("Authorization") != "Basic " + QByteArray("k:k").toBase64().toStdString()) {
                res.status = 401;
                res.set_content("unauthorised", "text/plain");
            } else if (query == "'nothing'") {
                res.set_content("", "application/xml");
            } else if (query == "'ten'") {
                res.set_content(resultFeed(std::vector<std::string>(10, url("/page/missing"))), "application/atom+xml");
            } else {
                res.set_content(resultFeed(answer), "application/atom+xml");
            }
        });
        server.start();
        answer = { url("/page/good"), url("/skipped/page"), url("/page/huge"), url("/page/binary"), url("/page/silent"),
            url("/page/missing"), "ftp://127.0.0.1/file", url("/page/slow?a=1&amp;amp;b=2") };
    }

    // The page that never answers lets go, so that the server can stop.
    ~FakeSearchApi()
    {
        {
            std::lock_guard lock(silentMutex);
            closing = true;
        }
        silentRelease.notify_all();
    }

    std::string url(const char* path) const { return server.url(QString::fromLatin1(path)).toStdString(); }

    // Points the program folder's settings at this API, with `key` as the account key.
    void writeSettings(const TestProgramFolder& folder, const QByteArray& key) const
    {
        folder.write(Settings::fileName(),
            "[General]\nSearchApiUrl=" + server.url(QStringLiteral("/Bing/Search/Web")).toUtf8()
                + "\nSearchApiKey=" + key + "\nSkippedHost=" + server.url(QStringLiteral("/skipped/")).toUtf8() + "\n");
    }

    std::vector<std::string> queries() const
    {
        std::lock_guard lock(mutex);
        return queriesSeen;
    }

    TestServer server;
    std::vector<std::string> answer; // the result addresses of every other query
    std::string redirectTarget = "/page/good"; // where "/page/redirect" sends; set before the run
    std::atomic<bool> skippedRequested = false;

private:
    std::mutex silentMutex;
    std::condition_variable silentRelease;
    bool closing = false;
    mutable std::mutex mutex;
    std::vector<std::string> queriesSeen;
};

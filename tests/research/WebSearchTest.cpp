/*
 * Checks the web search client: UrlEncodeQuery for query text, ExtractResultUrls for cutting
 * result addresses out of an Atom answer, and SearchWeb. SearchWeb reads SearchApiUrl and
 * SearchApiKey from the settings file in a test program folder, sends the quoted query and throws
 * SearchError on failure. The SearchWebTest fixture serves a loopback endpoint that checks the
 * Authorization header and records each request target, so the tests see exactly what was sent.
 */
#include "writer/WebSearch.h"
#include "platform/Settings.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

// One case: the UTF-16 text and its expected encoding.
struct EncodeCase {
    const char16_t* text;
    const char* encoded;
};

TEST(UrlEncodeQuery, EscapesEverythingButLettersDigitsAndBlanks)
{
    // Letters and digits stay and a blank becomes "+". Every other character, "-._~" included,
    // becomes %XX with capital hex digits. That is one byte where Windows-1252 has the character,
    // and otherwise its UTF-8 bytes, as for "ą" and the emoji.
    const EncodeCase cases[] = {
        { u"real+estate", "real%2Bestate" },
        { u"ab c", "ab+c" },
        { u"it's", "it%27s" },
        { u"-._~", "%2D%2E%5F%7E" },
        { u"\t\u0001", "%09%01" },
        { u"caf\u00e9", "caf%E9" },
        { u"\u20ac5", "%805" }, // in Windows-1252 the euro sign is 0x80
        { u"\u0105", "%C4%85" }, // not in Windows-1252: its UTF-8 bytes
        { u"\U0001F600", "%F0%9F%98%80" },
        { u"", "" },
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(UrlEncodeQuery(QString::fromUtf16(c.text)), QString::fromLatin1(c.encoded)) << c.encoded;
}

// One case: the raw answer and the addresses expected from it.
struct ExtractCase {
    const char* answer;
    QStringList urls;
};

TEST(ExtractResultUrls, CutsTheAddressesOutOfTheAnswer)
{
    // The text of each <d:Url> element is taken in order, with attributes allowed on the opening
    // tag. d:DisplayUrl is not taken, an unclosed last element is dropped, "d:URL" does not match,
    // and an empty element gives an empty address. "&amp;" is decoded again and again where it
    // stands, so "&amp;amp;amp;" gives "&", while "&amp" with no semicolon stays as it is.
    const ExtractCase cases[] = {
        { "", {} },
        { "<feed><entry>nothing here</entry></feed>", {} },
        { "<feed><d:Url m:type=\"Edm.String\">http://a/1</d:Url><d:DisplayUrl>a/1</d:DisplayUrl>"
          "<d:Url m:type=\"Edm.String\">http://b/2</d:Url></feed>",
            { QStringLiteral("http://a/1"), QStringLiteral("http://b/2") } },
        { "<feed>  <d:Url>http://a/?x=1&amp;y=2</d:Url><d:Url>http://b/?x=1&amp;amp;y=2</d:Url>",
            { QStringLiteral("http://a/?x=1&y=2"), QStringLiteral("http://b/?x=1&y=2") } },
        { "<feed>  <d:Url>http://a/</d:Url><d:Url>http://never-closed/", { QStringLiteral("http://a/") } },
        { "<feed>  <d:URL>http://a/</d:URL>", {} }, // the tag's case counts
        { "<feed>  <d:Url></d:Url>", { QString() } },
        { "<feed>  <d:Url>a&amp;amp;amp;b&amp&amp;;c&amp;amp</d:Url>", { QStringLiteral("a&b&amp&;c&amp") } },
    };
    for (const ExtractCase& c : cases)
        EXPECT_EQ(ExtractResultUrls(QString::fromUtf8(c.answer)), c.urls) << c.answer;
}

TEST(ExtractResultUrls, KeepsFiftyEntriesInAnswerOrder)
{
    QString answer = QStringLiteral("<feed>");
    for (int i = 1; i <= 50; ++i)
        answer += QStringLiteral("<entry><d:Url m:type=\"Edm.String\">http://site/%1</d:Url></entry>").arg(i);
    const QStringList urls = ExtractResultUrls(answer);
    // All fifty come out, first to last as in the answer.
    ASSERT_EQ(urls.size(), 50);
    EXPECT_EQ(urls.first(), QStringLiteral("http://site/1"));
    EXPECT_EQ(urls.last(), QStringLiteral("http://site/50"));
}

// About 10 MB of results, far above what the client takes as an answer.
std::string hugeAnswer()
{
    std::string answer = "<feed>";
    // Each entry is about 70 characters, so the loop writes well over 100000 of them before the
    // answer passes 10,000,000.
    for (int i = 0; answer.size() < 10'000'000; ++i)
        answer += "<entry><d:Url>http://127.0.0.1/page/" + std::to_string(i) + "?a=1&amp;b=2</d:Url></entry>";
    return answer + "</feed>";
}

// The cut is linear: an answer of many megabytes gives every address, in order.
TEST(ExtractResultUrls, TakesEveryAddressOfALongAnswer)
{
    const QStringList urls = ExtractResultUrls(QString::fromStdString(hugeAnswer()));
    ASSERT_GT(urls.size(), 100000);
    EXPECT_EQ(urls.first(), QStringLiteral("http://127.0.0.1/page/0?a=1&b=2"));
    // Entries are numbered from 0, so with every entry taken the last number is one less than the
    // count.
    EXPECT_EQ(urls.last(), QStringLiteral("http://127.0.0.1/page/%1?a=1&b=2").arg(urls.size() - 1));
}

class SearchWebTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The handler runs on the server's thread, so the target it records is guarded by the
        // mutex.
        server.routes.Get("/Bing/Search/Web", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string authorization = req.get_header_value("Authorization");
            {
                std::lock_guard lock(mutex);
                target = req.target;
            }
            // The expected header is Basic with the base64 of the key, a colon and the key again.
            // The key's "+", "/" and "=" must arrive unchanged.
            if (authorization != "Basic " + QByteArray("key+/=:key+/=").toBase64().toStdString()) {
                res.status = 401;
                res.set_content("The authorization type you provided is not supported.", "text/plain");
                return;
            }
            // A "huge" query gets an answer announced at ten times AnswerByteCap and produced
            // chunk by chunk.
            if (req.target.find("huge") != std::string::npos) {
                // Announced far above the cap and written only as it is read: nothing is built
                // in advance, so the cap is met however slow the machine is.
                res.set_content_provider(
                    AnswerByteCap * 10, "application/atom+xml", [](size_t, size_t length, httplib::DataSink& sink) {
                        static const std::string entry = "<entry><d:Url>http://127.0.0.1/p1</d:Url></entry>";
                        // Each call writes at most one entry's bytes, so the body repeats the
                        // entry for as long as it is read.
                        return sink.write(entry.data(), std::min(length, entry.size()));
                    });
                return;
            }
            // A query containing "crash" gets HTTP 503.
            if (req.target.find("crash") != std::string::npos) {
                res.status = 503;
                res.set_content("<error>busy</error>", "application/xml");
                return;
            }
            res.set_content("<feed><entry><d:Url>http://127.0.0.1/p1</d:Url></entry></feed>", "application/atom+xml");
        });
        server.start();
        // The server has to be started first, since the settings name its URL.
        useKey("key+/=");
    }

    void useKey(const QByteArray& key) const
    {
        // Rewrites the whole settings file, so each call swaps the key and keeps the same address.
        folder.write(Settings::fileName(),
            "[General]\nSearchApiUrl=" + server.url(QStringLiteral("/Bing/Search/Web")).toUtf8()
                + "\nSearchApiKey=" + key + "\n");
    }

    std::string lastTarget()
    {
        std::lock_guard lock(mutex);
        return target;
    }

    // Returns the SearchError message, or "no failure" when SearchWeb returns, so a missing throw
    // shows up as a mismatch in the checks.
    static std::string failureOf(const QString& query)
    {
        try {
            SearchWeb(query, 3000);
        } catch (const SearchError& e) {
            return e.what();
        }
        return "no failure";
    }

    TestProgramFolder folder;
    TestServer server;
    std::mutex mutex;
    std::string target;
};

TEST_F(SearchWebTest, SendsTheQuotedEncodedQueryWithTheAccountKey)
{
    EXPECT_EQ(ExtractResultUrls(SearchWeb(QStringLiteral("real+estate"))),
        QStringList { QStringLiteral("http://127.0.0.1/p1") });
    // The query is wrapped in encoded apostrophes, %27, and its "+" becomes %2B.
    EXPECT_EQ(lastTarget(), "/Bing/Search/Web?Query=%27real%2Bestate%27");
    SearchWeb(QStringLiteral("it's ok"));
    // Its apostrophe also becomes %27 and the blank becomes "+".
    EXPECT_EQ(lastTarget(), "/Bing/Search/Web?Query=%27it%27s+ok%27");
}

TEST_F(SearchWebTest, ReportsARefusedKeyAndAServiceErrorAsSuch)
{
    // Each failure is told apart by its message. The service error names HTTP 503, and the endless
    // answer is refused for its size. A wrong or empty key is reported as an account key problem.
    EXPECT_NE(failureOf(QStringLiteral("crash")).find("HTTP 503"), std::string::npos);
    EXPECT_NE(failureOf(QStringLiteral("huge")).find("larger than"), std::string::npos) << "capped like a page";
    useKey("wrong");
    EXPECT_NE(failureOf(QStringLiteral("dogs")).find("account key"), std::string::npos);
    useKey("");
    EXPECT_NE(failureOf(QStringLiteral("dogs")).find("account key"), std::string::npos);
}

TEST(SearchWebOffline, NeverSendsTheKeyOverPlainHttpToAnotherMachine)
{
    TestProgramFolder folder;
    for (const char* address : { "http://api.search.example/Bing/Search/Web", "HTTP://10.0.0.1/Search",
             "http://[fe80::1]/Search", "http://127.0.0.1.example/Search" }) {
        folder.write(Settings::fileName(), QByteArray("[General]\nSearchApiUrl=") + address + "\nSearchApiKey=k\n");
        try {
            SearchWeb(QStringLiteral("dogs"), 2000);
            // Reaching here means SearchWeb went on instead of refusing.
            ADD_FAILURE() << address << " was asked";
        } catch (const SearchError& e) {
            EXPECT_EQ(e.text(),
                QStringLiteral("The account key is not sent over plain http. Please give SearchApiUrl in "
                               "Velloric.ini an https address."))
                << address;
        }
    }
}

TEST(SearchWebOffline, ReportsThatTheServiceCannotBeReached)
{
    TestProgramFolder folder;
    // ClosedPort gives an address where nothing is listening.
    const ClosedPort closed;
    folder.write(Settings::fileName(),
        "[General]\nSearchApiUrl=" + closed.url(QStringLiteral("/Bing/Search/Web")).toUtf8() + "\nSearchApiKey=k\n");
    EXPECT_THROW(SearchWeb(QStringLiteral("dogs"), 2000), SearchError);
}

} // namespace

/*
 * Table test of RequestedArticles: `rewritten` tidies the typed request, and `toList` turns the
 * tidied text into how many of 500 possible articles to list. A number is rounded half to even,
 * its sign dropped and it is capped at 500; zero or text that is not a number gives no count.
 */
#include "spinner/RequestedArticles.h"

#include <gtest/gtest.h>

TEST(RequestedArticles, NumbersAreRewrittenAndCapped)
{
    const struct {
        const char* request;
        const char* rewritten;
        std::optional<qint32> listed; // with 500 possible articles
    } cases[] = {
        { "abc", "abc", std::nullopt },
        { "", "", std::nullopt },
        { "0", "0", std::nullopt },
        { "-0", "0", std::nullopt },
        { "0.4", "0", std::nullopt },
        { "-12", "12", 12 },
        { "600", "600", 500 },
        { "500", "500", 500 },
        { "2.5", "2", 2 },
        { "3.5", "4", 4 },
        { " 7 ", "7", 7 },
        { "1e3", "1000", 500 },
        { "9e99", nullptr, 500 },
        { "12abc", "12abc", std::nullopt },
    };
    for (const auto& c : cases) {
        const QString request = QString::fromUtf8(c.request);
        const QString rewritten = RequestedArticles::rewritten(request);
        // A null `rewritten` means the rewritten text of that request is not checked; only its
        // count is.
        if (c.rewritten) {
            EXPECT_EQ(rewritten, QString::fromUtf8(c.rewritten)) << c.request;
        }
        EXPECT_EQ(RequestedArticles::toList(rewritten, 500), c.listed) << c.request;
    }
}

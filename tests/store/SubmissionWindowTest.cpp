// The program's submission window and schedule window: which one the store reads while
// several windows come and go.

#include "tests/store/StoreFixture.h"

#include <optional>

namespace {

// A submission window whose current article is `id`.
struct ArticleWindow : FakeSubmissionWindow {
    // Sets the articleId field inherited from the fake, which the store reads back through
    // currentArticleId().
    explicit ArticleWindow(const char* id) { articleId = QString::fromLatin1(id); }
};

QString currentArticle()
{
    return submissionWindow().currentArticleId();
}

TEST(SubmissionWindowRegistrationTest, NoWindowIsAFailureForTheCaller)
{
    // With no registration alive, both accessors throw std::logic_error instead of returning a
    // default window.
    EXPECT_THROW(submissionWindow(), std::logic_error);
    EXPECT_THROW(scheduleWindow(), std::logic_error);
}

TEST(SubmissionWindowRegistrationTest, TheNewestLiveWindowIsCurrentWhateverOrderTheyGoIn)
{
    struct Case {
        const char* name;
        bool firstGoesFirst;
        const char* currentAfterOneWent;
    };
    // Covers both orders of removal; for example, when the second goes first, "1" is current
    // again.
    const Case cases[] = {
        { "the second window goes first: the first one is current again", false, "1" },
        { "the first window goes first: the second one stays current", true, "2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleWindow first("1");
        ArticleWindow second("2");
        // Wrapping each registration in std::optional lets reset() end it at a chosen moment, in
        // either order, while both windows stay alive.
        std::optional<SubmissionWindowRegistration> firstRegistration(std::in_place, first);
        EXPECT_EQ(currentArticle(), QStringLiteral("1"));
        std::optional<SubmissionWindowRegistration> secondRegistration(std::in_place, second);
        EXPECT_EQ(currentArticle(), QStringLiteral("2"));

        (c.firstGoesFirst ? firstRegistration : secondRegistration).reset();
        EXPECT_EQ(currentArticle(), QString::fromLatin1(c.currentAfterOneWent));

        (c.firstGoesFirst ? secondRegistration : firstRegistration).reset();
        // With both reset, no registration may remain; this also makes the next case start from an
        // empty registry.
        EXPECT_THROW(submissionWindow(), std::logic_error) << "a window that went must not stay registered";
    }
}

TEST(SubmissionWindowRegistrationTest, AWindowLoadedAgainAndAgainLeavesNoTrace)
{
    // The hidden submission window is loaded and unloaded once per schedule.
    ArticleWindow velloric("7");
    const SubmissionWindowRegistration outer(velloric);
    for (int schedule = 0; schedule < 3; ++schedule) {
        ArticleWindow hidden("9");
        // Each round's registration is destroyed before its window, because locals are destroyed
        // in reverse order of declaration.
        const SubmissionWindowRegistration inner(hidden);
        EXPECT_EQ(currentArticle(), QStringLiteral("9"));
    }
    // After three rounds of registering and unregistering, the outer window is current again.
    EXPECT_EQ(currentArticle(), QStringLiteral("7"));
}

TEST(SubmissionWindowRegistrationTest, TheScheduleWindowIsRegisteredApart)
{
    ArticleWindow submitter("3");
    FakeScheduleWindow schedule;
    schedule.articleId = QStringLiteral("5");
    const SubmissionWindowRegistration submitterRegistration(submitter);
    {
        const ScheduleWindowRegistration scheduleRegistration(schedule);
        EXPECT_EQ(scheduleWindow().scheduleArticleId(), QStringLiteral("5"));
    }
    // Ending the schedule registration leaves the submission window's registration untouched, as
    // the next check shows.
    EXPECT_THROW(scheduleWindow(), std::logic_error);
    EXPECT_EQ(currentArticle(), QStringLiteral("3"));
}

} // namespace

/*
 * Tests ResearchRun on its own. FakeView stands in for the writer window and records what the run
 * does to it: appended rows, sub-topics, pictures, progress labels, and an ordered list of events
 * such as lock, bar, save and notice. The fixture points the settings at FakeSearchApi with the
 * key "k", and points TMPDIR at a temporary folder so leftover files can be detected. It also
 * gives the run a progress timer and an online flag, which the run reads through a lambda. Each
 * researchClick, furtherSearch or newSearch runs to completion before it returns. Answers to the
 * unsaved-changes question must be queued on ScriptedMessages beforehand.
 */
#include "writer/ResearchRun.h"
#include "tests/research/FakeSearchApi.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/ResearchView.h"

#include <QDir>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// The writer window as the research run sees it, with a record of what was done to it.
class FakeView final : public ResearchView {
public:
    QString keywordText;
    QList<ListedSentence> rows;
    QStringList subTopicEntries;
    QString selected;
    // English is ticked unless a test changes it. The sub-topics are expected to begin with that
    // language's section words.
    LanguageTicks ticks { ResearchLanguage::English };
    // The largest number of sentence rows the run may list. ASecondRunAppendsAndTheLimitHolds sets
    // it to 2.
    int limit = 30000;
    QStringList pictures;
    QStringList events;
    QList<bool> saveAnswers; // what successive saves report
    bool unsaved = true; // the project differs from its saved state
    // Counts calls instead of changing any state, so tests can check that exactly one first-row
    // selection happened.
    int firstRowSelections = 0;

    QString keyword() const override { return keywordText; }
    void setKeyword(const QString& text) override { keywordText = text; }
    void focusKeyword() override { events.append(QStringLiteral("focus")); }
    int sentenceRowCount() const override { return int(rows.size()); }
    void appendSentences(const QList<ListedSentence>& added) override { rows += added; }
    void selectFirstSentence() override { ++firstRowSelections; }
    QStringList subTopics() const override { return subTopicEntries; }
    void setSubTopics(const QStringList& entries) override { subTopicEntries = entries; }
    QString selectedSubTopic() const override { return selected; }
    void markSubTopicSearch() override { events.append(QStringLiteral("subtopic search")); }
    LanguageTicks languageTicks() const override { return ticks; }
    int sentenceLimit() const override { return limit; }
    void setResearchPicture(const QString& imageFile) override { pictures.append(imageFile); }
    void enableResearch() override { events.append(QStringLiteral("enable research")); }
    void setStopEnabled(bool) override { }
    void clearResearchHover() override { }
    void lockForResearch(bool locked) override
    {
        events.append(locked ? QStringLiteral("lock") : QStringLiteral("unlock"));
    }
    void showProgress(bool shown) override { events.append(shown ? QStringLiteral("bar") : QStringLiteral("no bar")); }
    // Only the label is kept. The tests check label text, such as the percentage line, and never
    // the bar value.
    void setProgress(int, const QString& label) override { progressLabels.append(label); }
    bool hasUnsavedChanges() const override { return unsaved; }
    // Pops the next scripted answer. Once the list is empty, every save succeeds.
    bool saveProject() override
    {
        events.append(QStringLiteral("save"));
        return saveAnswers.isEmpty() ? true : saveAnswers.takeFirst();
    }
    // Empties the rows, sub-topics and keyword, as a new project would, so that later checks see
    // only the new run's output.
    void newProject() override
    {
        events.append(QStringLiteral("new project"));
        rows.clear();
        subTopicEntries.clear();
        keywordText.clear();
    }
    void showCompletionNotice() override { events.append(QStringLiteral("notice")); }

    QStringList progressLabels;
};

class ResearchRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        api.writeSettings(folder, "k");
        run.setTimeouts({ 3000, 1500 });
        // Starts at 300 ms, so that TheProgressSpeedsUpOnceTheTargetReachesAHundred can see the
        // interval change.
        progressTimer.setInterval(300);
    }

    QStringList sentences() const
    {
        QStringList out;
        for (const ListedSentence& row : view.rows)
            out.append(row.sentence);
        return out;
    }

    // Of the results, only the search service's own good page gave sentences.
    void expectOnlyTheGoodPageRead() const
    {
        // An ASSERT inside a void helper returns only from the helper. The calling test continues
        // without the URL checks.
        ASSERT_EQ(view.rows.size(), 3) << sentences().join(QLatin1Char('|')).toStdString();
        for (const ListedSentence& row : view.rows)
            EXPECT_EQ(row.url, api.server.url(QStringLiteral("/page/good")));
    }

    TestProgramFolder folder;
    QTemporaryDir temp;
    // Declared after temp, so the folder exists when TMPDIR is pointed at it. TMPDIR stays set for
    // the fixture's lifetime.
    ScopedEnvironment tempDir { "TMPDIR", temp.path().toUtf8() };
    FakeSearchApi api;
    ScriptedMessages messages;
    FakeView view;
    bool online = true;
    QTimer progressTimer;
    // Declared last, so the view, timer and online flag it refers to are built before it and
    // destroyed after it.
    ResearchRun run { view, progressTimer, [this] { return online; } };
};

TEST_F(ResearchRunTest, ListsRankedSentencesWithTheirSourcesFromEveryUsablePage)
{
    // The '?' is there to check how the run cleans the keyword.
    view.keywordText = QStringLiteral("dog training?");
    run.researchClick();

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    // The question mark was replaced by a space. The cleaned keyword is both written back to the
    // view and sent as the query.
    EXPECT_EQ(view.keywordText, QStringLiteral("dog training "));
    EXPECT_EQ(api.queries(), std::vector<std::string> { "'dog+training+'" });
    const QString good = api.server.url(QStringLiteral("/page/good"));
    const QString slow = api.server.url(QStringLiteral("/page/slow?a=1&b=2"));
    ASSERT_EQ(view.rows.size(), 4) << sentences().join(QLatin1Char('|')).toStdString();
    // The page's title is no part of a sentence.
    const QString first = QStringLiteral("Dog training starts with patience and a calm voice every single day.");
    // The first listed sentence comes from the good page, and the page title is not part of it.
    EXPECT_EQ(view.rows.at(0), (ListedSentence { first, good }));
    EXPECT_EQ(view.rows.at(1).sentence,
        QStringLiteral("Clicker games make the lessons fun for young dogs and their owners alike."));
    // Trimmed, because the slow page's sentence may keep surrounding whitespace. Its source keeps
    // the query string as it was.
    EXPECT_EQ(view.rows.at(3).sentence.trimmed(),
        QStringLiteral("Slow pages still bring their sentences home once they finally arrive here."));
    EXPECT_EQ(view.rows.at(3).url, slow);
    // The fake service has one result it records as skipped, and the run must never request it.
    EXPECT_FALSE(api.skippedRequested);

    // Suggestions that the pages mention, under the English section words.
    const QStringList suggestions { QStringLiteral("clicker games"), QStringLiteral("puppy"), QStringLiteral("leash") };
    EXPECT_EQ(view.subTopicEntries, sectionWords(ResearchLanguage::English) + suggestions);
    // The run locks the view, shows the bar, hides it, unlocks, and only then shows the completion
    // notice.
    EXPECT_EQ(view.events,
        (QStringList { QStringLiteral("lock"), QStringLiteral("bar"), QStringLiteral("no bar"),
            QStringLiteral("unlock"), QStringLiteral("notice") }));
    EXPECT_EQ(view.pictures, (QStringList { QStringLiteral("search_disabled.bmp"), QStringLiteral("btn_search.bmp") }));
    // The run cleans up its temporary files in the TMPDIR folder.
    EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "the run's temporary folder is gone";

    // Eight addresses, one of them skipped: seven pages counted, so the target ends at 100.
    EXPECT_EQ(run.progressTarget(), 100);
    // The progress timer is stopped once the run ends.
    EXPECT_FALSE(progressTimer.isActive());
    EXPECT_TRUE(view.progressLabels.contains(QStringLiteral("Searching... 1% Completed...")));
}

// Blog pages as they come: source lines wrapped anywhere, comments, a cookie banner, a
// newsletter box, share buttons, side bars and footers, a page in one page-wide form, and pages
// labelled ISO-8859-1 or US-ASCII that are written in Windows-1252. The articles' sentences are
// listed, whole and readable, and nothing else.
TEST_F(ResearchRunTest, BlogPagesGiveTheirArticlesSentencesOnly)
{
    // Four fixture pages served by the fake service. Each one holds the page shapes described
    // above.
    api.answer = { api.url("/fixture/bread-blog.html"), api.url("/fixture/memory-notes.html"),
        api.url("/fixture/cycling-latin1.html"), api.url("/fixture/garlic-aspnet.html") };
    view.keywordText = QStringLiteral("baking");
    run.researchClick();
    const QStringList listed = sentences();
    const QString all = listed.join(u'\n');

    for (const char* expected : {
             "A dense loaf is the most common complaint I hear from people who are new to sourdough.",
             "Every program that runs on a computer manages memory.",
             "All programs have to manage it somehow, even when the language hides the work from the programmer.",
             "Knowing what happens underneath makes adding, compiling, and managing larger projects much less "
             "mysterious.",
             "The collector costs a little time, but it removes a whole family of bugs! You might still run out of "
             "memory with a collector, of course, if the program keeps references to data it will never use again.",
             "Rim brakes lose much of their bite in the wet, so leave more room to stop than you think you need... "
             "then leave a little more.",
             "Winter is when most people put the bike away, but it doesn't have to be.",
             "My neighbour calls it \"the slow season\", and she's right: everything takes a bit longer, and that's "
             "fine.",
             "Garlic is one of the easiest crops for a beginner, and autumn is the best time to plant it.",
         })
        EXPECT_TRUE(listed.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();

    // Text from comments, banners, sharing widgets, author boxes and footers must appear nowhere,
    // in any letter case.
    for (const char* boilerplate :
        { "Save my name", "newsletter", "cookies", "Share this", "Click to share", "Leave a Reply", "Thank you so much",
            "rye loaf", "Baking is love", "home baker", "subscribe", "comments powered", "Written and maintained",
            "riding through the winter", "All rights reserved", "retired teacher", "Please ask before you copy" })
        EXPECT_FALSE(all.contains(QLatin1String(boilerplate), Qt::CaseInsensitive)) << boilerplate;

    // No sentence runs on over a line break of the source, and no words are glued there.
    EXPECT_FALSE(all.contains(QLatin1String("memory All"))) << all.toStdString();
    // Matches a lowercase letter, then punctuation, then a letter with no space in between, such
    // as "day,Every". It also matches a lowercase letter, a full stop, then a capitalised word,
    // such as "day.Every". Both are signs that words were joined across a source line break.
    const QRegularExpression glued(QStringLiteral(R"([a-z][,;:!?][A-Za-z]|[a-z]\.[A-Z][a-z])"));
    EXPECT_FALSE(glued.match(all).hasMatch()) << glued.match(all).captured().toStdString();
}

// A hostile result page could make research reach the user's router or local services: of
// the results on this machine or a local network only the search service's own server is
// fetched, and no redirect leads to the others.
TEST_F(ResearchRunTest, ResultsOnThisMachineOrALocalNetworkAreNotFetched)
{
    // Atomic because the httplib handler runs on the server's own thread while the run waits on
    // this one.
    std::atomic<int> localRequests = 0;
    TestServer local; // another service of this machine
    local.routes.Get(R"(/.*)", [&localRequests](const httplib::Request&, httplib::Response& res) {
        ++localRequests;
        res.set_content(SlowPage, "text/html");
    });
    local.start();
    const std::string port = std::to_string(local.port());
    // The fake service's /page/redirect sends the client to this local server.
    api.redirectTarget = local.url(QStringLiteral("/redirected")).toStdString();
    // The list holds the local server by name, by case variants of localhost and by IPv6 loopback,
    // plus private, link-local and IPv6 link-local addresses on the same port, the redirect page,
    // and the good page.
    api.answer = { local.url(QStringLiteral("/a")).toStdString(), "http://localhost:" + port + "/b",
        "http://LOCALHOST:" + port + "/c", "http://[::1]:" + port + "/d", "http://10.0.0.1:" + port + "/",
        "http://192.168.1.1:" + port + "/", "http://169.254.169.254:" + port + "/latest",
        "http://172.16.0.1:" + port + "/", "http://[fe80::1]:" + port + "/", api.url("/page/redirect"),
        api.url("/page/good") };
    view.keywordText = QStringLiteral("dog training");
    run.researchClick();

    // Not one request reached the local server, whether directly or through the redirect.
    EXPECT_EQ(localRequests, 0);
    expectOnlyTheGoodPageRead();
}

// Names and addresses that lead to this machine whatever they look like: the unspecified
// addresses, a name the hosts file points at it, its own address on the network, and a
// redirect to such a name. Each is judged by the address it resolves to.
TEST_F(ResearchRunTest, ResultsThatResolveToThisMachineAreNotFetched)
{
    std::atomic<int> localRequests = 0;
    // A single counting handler shared by both servers, so any request to either one fails the
    // test.
    const auto count = [&localRequests](const httplib::Request&, httplib::Response& res) {
        ++localRequests;
        res.set_content(SlowPage, "text/html");
    };
    TestServer local;
    local.routes.Get(R"(/.*)", count);
    local.start();
    const std::string port = std::to_string(local.port());
    const std::string name = QHostInfo::localHostName().toStdString(); // the hosts file's
    // The redirect goes to this machine's own host name, which only resolving it reveals as local.
    api.redirectTarget = "http://" + name + ":" + port + "/redirected";
    // The unspecified addresses, including the short form "0", and this machine's host name.
    api.answer = { "http://0.0.0.0:" + port + "/a", "http://0:" + port + "/b", "http://[::]:" + port + "/c",
        "http://" + name + ":" + port + "/d", api.url("/page/redirect"), api.url("/page/good") };
    TestServer own; // on this machine's address on its network, when it has one
    own.routes.Get(R"(/.*)", count);
    // Uses the first IPv4 address that is not loopback. On a machine with none, this case is left
    // out and the rest still run.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            own.start(address.toString());
            api.answer.push_back(own.url(QStringLiteral("/e")).toStdString());
            break;
        }
    }
    view.keywordText = QStringLiteral("dog training");
    run.researchClick();

    EXPECT_EQ(localRequests, 0);
    expectOnlyTheGoodPageRead();
}

TEST_F(ResearchRunTest, ASecondRunAppendsAndTheLimitHolds)
{
    view.keywordText = QStringLiteral("dog training");
    view.limit = 2;
    run.researchClick();
    // The limit of 2 cuts the first run's four sentences down to two.
    EXPECT_EQ(view.rows.size(), 2);
    messages.answerYesNoCancel(Messages::No);
    run.researchClick();
    EXPECT_EQ(view.rows.size(), 4); // the window removes the repeats
    // The second run asked the unsaved-changes question once, and No let it go on.
    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?") });
}

// Holds the keyword to search, the account key to write into the settings, and the one message
// expected.
struct FailureCase {
    const char* keyword;
    QByteArray key;
    const char* shown;
};

TEST_F(ResearchRunTest, RunsWithoutResultsSayWhy)
{
    // "nothing" gets no results, "error" gets a server error, and the key "wrong" is refused by
    // the fake service.
    const FailureCase cases[] = {
        { "nothing", "k", "No Results were found. Please try another keyword." },
        { "error", "k", "The web search service reported an error (HTTP 500). Please try again later." },
        { "dogs", "wrong",
            "The web search service did not accept the account key (HTTP 401). Please check SearchApiKey in "
            "Velloric.ini." },
    };
    for (const FailureCase& c : cases) {
        // Each case rewrites the settings with its own key and resets the view's record, so the
        // cases do not depend on each other.
        api.writeSettings(folder, c.key);
        messages.shown.clear();
        view.events.clear();
        view.subTopicEntries.clear();
        // German is ticked, so the run first puts in German section words, which a failure must
        // remove again.
        view.ticks = { ResearchLanguage::German };
        view.keywordText = QString::fromLatin1(c.keyword);
        run.researchClick();
        EXPECT_EQ(messages.shown, QStringList { QString::fromUtf8(c.shown) }) << c.keyword;
        EXPECT_TRUE(view.rows.isEmpty());
        EXPECT_TRUE(view.subTopicEntries.isEmpty()) << "the harvest's section words are taken back";
        EXPECT_FALSE(view.events.contains(QStringLiteral("notice"))) << "no completion notice beside the failure";
    }
}

TEST_F(ResearchRunTest, OfflineAndEmptyKeywordEndEarly)
{
    // An existing entry, to show what the two early exits do to the sub-topics.
    view.subTopicEntries = { QStringLiteral("puppy") };
    // The keyword is empty, so the run asks for one, focuses the box and enables research again,
    // without locking anything.
    run.researchClick();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please enter the keyword.") });
    EXPECT_EQ(view.events, (QStringList { QStringLiteral("focus"), QStringLiteral("enable research") }));
    // The rollover picture is set, with the pointer still over the button that was clicked.
    EXPECT_EQ(view.pictures.last(), QStringLiteral("btn_search_rollover.bmp"));
    // The empty-keyword exit leaves the sub-topics as they were.
    EXPECT_EQ(view.subTopicEntries, QStringList { QStringLiteral("puppy") });

    messages.shown.clear();
    view.events.clear();
    // Offline with a blank keyword, the connection message is shown, not the request for a
    // keyword.
    online = false;
    view.keywordText = QStringLiteral("   ");
    run.researchClick();
    EXPECT_EQ(messages.shown,
        QStringList {
            QStringLiteral("No Internet Connection Detected. Please check your connection settings to proceed.") });
    EXPECT_TRUE(view.events.isEmpty()) << "nothing is locked";
    EXPECT_EQ(view.pictures.last(), QStringLiteral("btn_search.bmp"));
    // The offline exit leaves the English section words placed in front of the existing entry.
    EXPECT_EQ(view.subTopicEntries, sectionWords(ResearchLanguage::English) + QStringList { QStringLiteral("puppy") });
    EXPECT_TRUE(api.queries().empty());
}

TEST_F(ResearchRunTest, TheUnsavedChangesQuestionComesFirst)
{
    view.rows = { { QStringLiteral("Kept."), QStringLiteral("http://kept/") } };
    view.keywordText = QStringLiteral("nothing");
    // Cancel ends the click before anything changes: no picture, no query.
    messages.answerYesNoCancel(Messages::Cancel);
    run.researchClick();
    EXPECT_TRUE(view.pictures.isEmpty());
    EXPECT_TRUE(api.queries().empty());

    // Yes with a save that does not happen asks again; a save that does goes on.
    view.saveAnswers = { false, true };
    // One Yes for each time the question is asked: the failed save brings the question back.
    messages.answerYesNoCancel(Messages::Yes);
    messages.answerYesNoCancel(Messages::Yes);
    run.researchClick();
    EXPECT_EQ(view.events.count(QStringLiteral("save")), 2);
    EXPECT_EQ(api.queries().size(), 1u);
    // Each question asked was answered from the queue.
    EXPECT_TRUE(messages.unexpected.isEmpty());

    // Right after a save there is nothing to lose: no question.
    view.unsaved = false;
    messages.shown.clear();
    // No answer is queued, so asking the question now would show up in messages.unexpected.
    run.researchClick();
    EXPECT_FALSE(messages.shown.contains(
        QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?")));
    EXPECT_TRUE(messages.unexpected.isEmpty());
    EXPECT_EQ(api.queries().size(), 2u);
}

TEST_F(ResearchRunTest, TheProgressSpeedsUpOnceTheTargetReachesAHundred)
{
    view.keywordText = QStringLiteral("ten");
    EXPECT_EQ(progressTimer.interval(), 300);
    run.researchClick();
    // After this run the target is above 100, and the timer's interval has dropped from 300 to 80
    // ms.
    EXPECT_EQ(run.progressTarget(), 110);
    EXPECT_EQ(progressTimer.interval(), 80);
}

TEST_F(ResearchRunTest, SubTopicSearchesResearchTheSelectedEntry)
{
    view.subTopicEntries = { QStringLiteral("dog training") };
    view.selected = QStringLiteral("dog training");
    view.rows = { { QStringLiteral("Kept."), QStringLiteral("http://kept/") } };
    messages.answerYesNoCancel(Messages::No);
    // Searches the selected entry and appends its sentences below the kept row.
    run.furtherSearch();
    EXPECT_EQ(view.rows.first().sentence, QStringLiteral("Kept."));
    EXPECT_GT(view.rows.size(), 1);
    // The first sentence row is selected exactly once.
    EXPECT_EQ(view.firstRowSelections, 1);
    EXPECT_TRUE(view.events.contains(QStringLiteral("subtopic search")));

    // New Search asks once, empties the project and asks nothing more.
    messages.answerYesNoCancel(Messages::No);
    view.selected = QStringLiteral("dog training");
    // Answers No, starts a new project and researches the selected entry, so the list now starts
    // with that search's own first sentence.
    run.newSearch();
    EXPECT_TRUE(view.rows.first().sentence.startsWith(QStringLiteral("Dog training starts")));
    EXPECT_EQ(view.events.count(QStringLiteral("new project")), 1);
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

} // namespace

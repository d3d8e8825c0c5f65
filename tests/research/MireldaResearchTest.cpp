/*
 * Drives the writer window end to end against a fake search service, typing and clicking as a user
 * would and then checking the sentence list, the sub-topic list, the messages, the progress bar
 * and the stop button. Members are built in declaration order, so the program folder, fake
 * service, connection and message recorder all exist before the window is built. SetUp finds the
 * window's research child and shortens its time-outs. Messages land in messages.shown instead of
 * on screen, and any yes/no/cancel answer has to be queued before the click that asks it.
 * SilentPagesTest puts in a raw server whose unrouted paths never answer, to test time-outs and
 * the stop button.
 */
#include "writer/MireldaResearch.h"
#include "platform/ConnectionState.h"
#include "platform/PopupDialog.h"
#include "tests/research/FakeSearchApi.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RawServer.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestConnection.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/Mirelda.h"
#include "writer/ResearchRun.h"
#include "writer/SentenceList.h"
#include "writer/frmSearchComplete.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class MireldaResearchTest : public testing::Test {
protected:
    // If the research child is missing, the ASSERT ends SetUp with a fatal failure, and gtest then
    // skips the test body instead of running it on a null pointer.
    void SetUp() override
    {
        // Points the settings at the fake service with the account key "k" before the window
        // loads.
        api.writeSettings(folder, "k");
        window.Form_Load();
        research = window.findChild<MireldaResearch*>();
        ASSERT_NE(research, nullptr);
        // The first value is the search time-out and the second is the page time-out, both in
        // milliseconds, as the later tests that pass searchTimeoutMs or pageTimeoutMs show.
        research->run().setTimeouts({ 3000, 1500 });
    }

    // Collects the first-column text of each top-level sub-topic row, in list order, so it can be
    // compared with a whole expected list.
    QStringList subTopics() const
    {
        QStringList out;
        for (int i = 0; i < window.lvSubTopicKeyword->topLevelItemCount(); ++i)
            out.append(window.lvSubTopicKeyword->topLevelItem(i)->text(0));
        return out;
    }

    TestProgramFolder folder;
    FakeSearchApi api;
    // A test sets connected to false to make the run see no internet connection.
    TestConnection online;
    ScriptedMessages messages;
    Mirelda window;
    // Not owned here; it points at a child found inside the window.
    MireldaResearch* research = nullptr;
};

TEST_F(MireldaResearchTest, EnterInTheKeywordBoxFillsTheListsUnderTheProgressDisplay)
{
    window.mnuOptionsLanguageGerman->trigger();
    window.mnuOptionsNumberOfResults100->trigger(); // " 50"
    window.txtSearchKeyword->setText(QStringLiteral("dog training"));
    // The whole run finishes inside keyClick, so the checks below all see the state it ends in.
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    // Four sentences come from the fake service's pages, and a source URL is kept for each one in
    // parallel.
    ASSERT_EQ(window.lstSentence->count(), 4);
    ASSERT_EQ(window.colSentenceUrls.size(), 4);
    EXPECT_EQ(window.colSentenceUrls.first(), api.server.url(QStringLiteral("/page/good")));
    EXPECT_EQ(window.colSentenceUrls.last(), api.server.url(QStringLiteral("/page/slow?a=1&b=2")));
    EXPECT_NE(window.lstSentence->colourValue(0), 0u) << "the rows are coloured";
    const QStringList suggestions { QStringLiteral("clicker games"), QStringLiteral("puppy"), QStringLiteral("leash") };
    // The German section words come first, followed by the suggestions the pages mention.
    EXPECT_EQ(subTopics(), sectionWords(ResearchLanguage::German) + suggestions);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.ProgressBar1->isVisible());
    // The bar is hidden at the end but keeps a value above zero, which shows it advanced during
    // the run.
    EXPECT_GT(window.ProgressBar1->value(), 0) << "the bar moved while the pages came in";
    EXPECT_EQ(window.imgResearch->picture(), QStringLiteral("btn_search.bmp"));
    ASSERT_NE(research->notice(), nullptr);
    // After a successful run the completion notice stays open.
    EXPECT_TRUE(research->notice()->isVisible());

    // A second run appends below; repeated sentences stay once, with their first source.
    messages.answerYesNoCancel(Messages::No);
    window.imgResearch_Click();
    // The second run found the same four sentences, and since repeats are dropped, neither the
    // count nor the URL list grows.
    EXPECT_EQ(window.lstSentence->count(), 4);
    EXPECT_EQ(window.colSentenceUrls.size(), 4);
}

TEST_F(MireldaResearchTest, FurtherSearchResearchesTheSelectedSubTopic)
{
    auto* item = new QTreeWidgetItem(window.lvSubTopicKeyword, { QStringLiteral("clicker games") });
    window.lvSubTopicKeyword->setCurrentItem(item);
    window.mnuPopUp4FurtherSearchWithSelectedSubTopic->trigger();
    // The fake service saw the selected entry quoted, with '+' in place of the space.
    EXPECT_EQ(api.queries(), std::vector<std::string> { "'clicker+games'" });
    EXPECT_EQ(window.txtSearchKeyword->text(), QStringLiteral("clicker games"));
    EXPECT_GT(window.lstSentence->count(), 0);
    EXPECT_EQ(window.lstSentence->currentRow(), 0);
    // The window's flag records that this run came from a sub-topic.
    EXPECT_TRUE(window.blnLvSubTopicKeyword);
}

TEST_F(MireldaResearchTest, EnterDoesNothingInAnEmptyBoxAndOfflineSaysSo)
{
    // Enter in an empty box shows nothing at all. This differs from a direct research click in
    // ResearchRunTest, which asks for a keyword.
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);
    EXPECT_TRUE(messages.shown.isEmpty());

    online.connected = false;
    window.txtSearchKeyword->setText(QStringLiteral("dogs"));
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);
    EXPECT_EQ(messages.shown,
        QStringList {
            QStringLiteral("No Internet Connection Detected. Please check your connection settings to proceed.") });
    // Offline, the run stops before it sends any query.
    EXPECT_TRUE(api.queries().empty());
}

// The shipped settings hold no search account key: research says so, and where to set it, on
// any machine, and asks the search service nothing.
TEST_F(MireldaResearchTest, ResearchWithoutAnAccountKeySaysThatNoneIsSetAndWhere)
{
    // Reads the settings file exactly as it ships in the source tree, so the first two cases test
    // the real shipped file.
    QFile shipped(QDir(TestProgramFolder::shippedSource()).filePath(Settings::fileName()));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray shippedSettings = shipped.readAll();
    const QByteArray apiUrl = api.server.url(QStringLiteral("/Bing/Search/Web")).toUtf8();
    const struct {
        const char* name;
        QByteArray settings;
        bool online;
    } cases[] = {
        { "the shipped settings", shippedSettings, true },
        { "the shipped settings, offline", shippedSettings, false },
        { "the service's address without a key", "[General]\nSearchApiUrl=" + apiUrl + "\n", true },
        { "a key of blanks", "[General]\nSearchApiUrl=" + apiUrl + "\nSearchApiKey=\"  \"\n", true },
    };
    // Each case rewrites the settings file and the connection state before pressing Enter, so the
    // cases do not depend on each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(Settings::fileName(), c.settings);
        // The same key message is expected offline too, so a missing key is reported before any
        // connection check.
        online.connected = c.online;
        messages.shown.clear();
        window.txtSearchKeyword->setText(QStringLiteral("dogs"));
        QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);

        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('|')).toStdString();
        const QString shown = messages.shown.first();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("No search account key is set."))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("SearchApiKey"))) << shown.toStdString();
        // The message names the full path of the settings file that lacks the key.
        EXPECT_TRUE(shown.contains(folder.filePath(Settings::fileName()))) << shown.toStdString();
        EXPECT_TRUE(api.queries().empty());
        EXPECT_EQ(window.lstSentence->count(), 0);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(window.imgResearch->picture(), QStringLiteral("btn_search.bmp"));
    }
}

// A search service that cannot be reached is told in whole sentences, whatever the system's
// words for the failure end with.
TEST_F(MireldaResearchTest, AServiceThatCannotBeReachedIsToldInWholeSentences)
{
    // A port with no listener, so the connection is refused.
    const ClosedPort closed;
    RawServer closing;
    closing.route("/search", QByteArray()); // the connection is closed without a word
    const struct {
        const char* name;
        QString address;
    } cases[] = {
        { "nothing listens", closed.url(QStringLiteral("/search")) },
        { "the connection is closed unanswered", closing.url(QStringLiteral("/search")) },
    };
    // The system's own error text must start with a non-space character and end in sentence
    // punctuation, and the fixed advice must follow it.
    const QRegularExpression sentences(
        QStringLiteral("^The web search service could not be reached: \\S.*[.!?] Please "
                       "check the internet connection, and SearchApiUrl in Velloric\\.ini\\.$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid key, with the service URL pointed at this case's address.
        folder.write(Settings::fileName(), "[General]\nSearchApiKey=k\nSearchApiUrl=" + c.address.toUtf8() + "\n");
        messages.shown.clear();
        window.txtSearchKeyword->setText(QStringLiteral("dogs"));
        QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);

        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('|')).toStdString();
        const QString shown = messages.shown.first();
        EXPECT_TRUE(sentences.match(shown).hasMatch()) << shown.toStdString();
        // The unreachable address is quoted in the message.
        EXPECT_TRUE(shown.contains(c.address)) << shown.toStdString();
        EXPECT_TRUE(window.isEnabled());
    }
}

// Result pages that never answer: they are fetched at once, so the run waits one page
// time-out for all of them, and the stop button ends the wait. Research fetches no other
// server of this machine than the search service's own, so this server is the service too.
class SilentPagesTest : public MireldaResearchTest {
protected:
    // The base SetUp pointed at the fake service; this one rewrites the settings so that both the
    // search and the pages go to the silent server. The keyword is set here, so the tests can call
    // imgResearch_Click directly.
    void SetUp() override
    {
        MireldaResearchTest::SetUp();
        folder.write(Settings::fileName(),
            "[General]\nSearchApiKey=k\nSearchApiUrl=" + silent.url(QStringLiteral("/search")).toUtf8() + "\n");
        window.txtSearchKeyword->setText(QStringLiteral("dogs"));
    }

    // The service lists `pages` (paths of this server); a path it routes nothing to stays silent.
    void answerWith(const std::vector<const char*>& pages)
    {
        std::vector<std::string> urls;
        for (const char* page : pages)
            urls.push_back(silent.url(QString::fromLatin1(page)).toStdString());
        // Only /search is routed here. The page paths are left unrouted unless a test routes them
        // itself.
        silent.route("/search", httpAnswer("application/atom+xml", QByteArray::fromStdString(resultFeed(urls))));
    }

    // Builds a complete raw HTTP/1.1 response. Content-Length and Connection: close tell the
    // client exactly where the body ends.
    static QByteArray httpAnswer(const QByteArray& type, const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

    RawServer silent;
};

TEST_F(SilentPagesTest, AllArePendingTogetherSoTheRunEndsAfterOneTimeOut)
{
    constexpr int pageTimeoutMs = 2000;
    research->run().setTimeouts({ 3000, pageTimeoutMs });
    answerWith({ "/one", "/two", "/three" });
    // Polls every 10 ms during the nested event loop of the click and keeps the largest number of
    // open connections seen at once.
    int pendingTogether = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch,
        [&] { pendingTogether = std::max(pendingTogether, silent.openConnections()); });
    watch.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    window.imgResearch_Click();

    // One request for the search and one for each of the three listed pages.
    EXPECT_EQ(silent.requests(), 4) << "the search and its three pages";
    EXPECT_EQ(pendingTogether, 3) << "the three pages wait at the same time";
    // With a 2000 ms page time-out, the run must end under 6000 ms. Three waits one after another
    // would reach that.
    EXPECT_LT(elapsed.elapsed(), 3 * pageTimeoutMs) << "one after another they would take three time-outs";
    // Three silent pages give no sentences, which ends in the no-results message.
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("No Results were found. Please try another keyword.") });
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(SilentPagesTest, StopEndsTheFetchingAtOnceAndKeepsWhatArrived)
{
    // A 60 s page time-out, so only the stop button can end the run within the test's limits.
    constexpr int pageTimeoutMs = 60000;
    research->run().setTimeouts({ 3000, pageTimeoutMs });
    answerWith({ "/page/good", "/one", "/two", "/three" });
    silent.route("/page/good", httpAnswer("text/html", GoodPage));
    bool stopUsable = false;
    QTimer waiter;
    QObject::connect(&waiter, &QTimer::timeout, &waiter, [&] {
        // Five requests means the search plus all four pages. A moved bar means the good page has
        // been read.
        if (silent.requests() < 5 || window.ProgressBar1->value() == 0)
            return; // the good page is in once the bar moves
        waiter.stop();
        // Records that the stop button is shown and enabled while the sentence list and keyword
        // box are locked.
        stopUsable = !window.imgStop->isHidden() && window.imgStop->isEnabled() && !window.lstSentence->isEnabled()
            && !window.txtSearchKeyword->isEnabled();
        QTest::mouseClick(window.imgStop, Qt::LeftButton);
    });
    waiter.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    window.imgResearch_Click();

    EXPECT_TRUE(stopUsable) << "while the pages come in, the stop button alone takes clicks";
    EXPECT_LT(elapsed.elapsed(), pageTimeoutMs) << "the run did not wait for the time-out";
    // qWaitFor runs the event loop for up to 5000 ms until the server has no open connections,
    // which shows the stopped requests were aborted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.openConnections() == 0; }, 5000)) << "the requests are gone";
    EXPECT_GT(window.lstSentence->count(), 0) << "the page that arrived is listed";
    EXPECT_EQ(window.colSentenceUrls.first(), silent.url(QStringLiteral("/page/good")));
    // A user-stopped run shows no message, even though pages are missing.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.lstSentence->isEnabled());
    EXPECT_TRUE(window.imgStop->isHidden());
}

// A search service that never answers: while the run waits for it, the bar claims nothing
// (the previous run's progress is not this one's), and the stop button ends the wait at once.
TEST_F(SilentPagesTest, StopEndsASearchThatNeverAnswersAndTheBarClaimsNothingMeanwhile)
{
    constexpr int searchTimeoutMs = 10000;
    // A 10000 ms search time-out, which the stop button must cut well short of.
    research->run().setTimeouts({ searchTimeoutMs, 3000 });
    // A first run that reaches its end leaves its progress behind.
    silent.route("/search?Query=%27first%27",
        httpAnswer("application/atom+xml",
            QByteArray::fromStdString(resultFeed({ silent.url(QStringLiteral("/page/good")).toStdString() }))));
    silent.route("/page/good", httpAnswer("text/html", GoodPage));
    window.txtSearchKeyword->setText(QStringLiteral("first"));
    window.imgResearch_Click();
    ASSERT_GT(window.lstSentence->count(), 0);
    // After a finished run, the progress target is at least 100.
    ASSERT_GE(research->run().progressTarget(), 100);
    // Removes the first run's notice so that the final check can only see a notice made by the
    // stopped run.
    delete research->notice(); // the first run's completion notice

    // The second search gets no answer at all.
    messages.answerYesNoCancel(Messages::No);
    window.txtSearchKeyword->setText(QStringLiteral("silent"));
    int ticksWhileWaiting = 0;
    int highestValue = 0;
    QStringList labels;
    bool stopUsable = false;
    // Hooks the window's progress timer to sample each tick of the second run.
    QObject::connect(window.Timer1, &QTimer::timeout, &window, [&] {
        // The first run made two requests, its search and the good page, so the third request is
        // the second search.
        if (silent.requests() < 3)
            return; // the search is not sent yet
        highestValue = std::max(highestValue, window.ProgressBar1->value());
        labels.append(window.lblProgressBar->text());
        // On the fifth tick while the search is waiting, the stop button is clicked.
        if (++ticksWhileWaiting == 5) {
            stopUsable = !window.imgStop->isHidden() && window.imgStop->isEnabled();
            QTest::mouseClick(window.imgStop, Qt::LeftButton);
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    window.imgResearch_Click();

    EXPECT_GE(ticksWhileWaiting, 5);
    // The bar stayed at zero while the search waited, instead of showing the first run's progress.
    // The labels are printed if it did not.
    EXPECT_EQ(highestValue, 0) << labels.join(u'|').toStdString();
    EXPECT_TRUE(stopUsable) << "the stop button is there while the search waits";
    // The run must stop in under 5000 ms, half the search time-out.
    EXPECT_LT(elapsed.elapsed(), searchTimeoutMs / 2) << "the run did not wait for the search's time-out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.openConnections() == 0; }, 5000)) << "the request is gone";
    // Only the save question was shown. The stop produced no message.
    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?") })
        << "a search the user stopped needs no message";
    EXPECT_EQ(research->notice(), nullptr) << "nor claims to have completed";
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.imgStop->isHidden());
}

// The notice slides in while the box that says why the search failed is open.
// A failed search says why in its box, and no completion notice claims success beside it.
TEST_F(MireldaResearchTest, AFailedSearchShowsNoCompletionNoticeBesideItsErrorBox)
{
    // Replaces the message presenter for this test. The constructor installs it and the destructor
    // removes it, so it lasts exactly as long as the local object.
    class ModalBox final : public Messages::Presenter {
    public:
        explicit ModalBox(MireldaResearch& research)
            : m_research(research)
        {
            Messages::setPresenter(this);
        }
        ~ModalBox() override { Messages::setPresenter(nullptr); }

        // Opens a real modal dialog and polls every 10 ms while it is open. This lets the test
        // watch the completion notice during a failure message.
        void showOk(const QString& text) override
        {
            shown.append(text);
            PopupDialog box;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                frmSearchComplete* notice = m_research.notice();
                // Checks are made only once the notice has a native window.
                if (notice && notice->windowHandle()) {
                    // Window managers give new windows the focus; a notice must not take it,
                    // or the box would be tied to it and the notice held where it is.
                    notice->activateWindow();
                    tookFocus = tookFocus || notice->isActiveWindow();
                    holdsTheBox = holdsTheBox || box.windowHandle()->transientParent() == notice->windowHandle();
                }
                // The test counts an active Timer2 on the notice as the notice having come to
                // rest, and closes the box early when it sees one.
                if (notice && notice->Timer2->isActive()) {
                    noticeRested = true;
                    box.accept();
                }
            });
            poll.start(10);
            QTimer::singleShot(1000, &box, &QDialog::reject); // long enough for a notice to start sliding
            box.exec();
        }
        // These answer any other question without touching the user interface.
        bool askYesNo(const QString&) override { return false; }
        int askYesNoCancel(const QString&) override { return Messages::Cancel; }

        QStringList shown;
        bool noticeRested = false;
        bool tookFocus = false; // a window the user did not ask for must not take the keyboard
        bool holdsTheBox = false; // a box tied to the notice would pin it where it is

    private:
        MireldaResearch& m_research;
    } box(*research);

    // The window is shown and activated, so the focus checks on the notice compare against a real
    // active window.
    window.show();
    window.activateWindow();
    // The keyword "error" makes the fake service answer HTTP 500, as the failure cases in
    // ResearchRunTest also show.
    window.txtSearchKeyword->setText(QStringLiteral("error"));
    window.imgResearch_Click();
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(box.shown.first().contains(QLatin1String("HTTP 500"))) << box.shown.first().toStdString();
    EXPECT_FALSE(box.noticeRested);
    // No notice was created, so there was nothing to rest, take focus or hold the box.
    EXPECT_EQ(research->notice(), nullptr);
    EXPECT_FALSE(box.tookFocus);
    EXPECT_FALSE(box.holdsTheBox);
}

} // namespace

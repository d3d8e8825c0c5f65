#include "FakeSubmissionWindow.h"

#include "autofill/AutoSubmitChoices.h"
#include "autofill/FormFilling.h"
#include "autofill/ParsedPage.h"
#include "autofill/SubmissionHistory.h"
#include "platform/Db.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/SuccessRecords.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QSignalSpy>
#include <QUrl>

#include <list>
#include <optional>

#include <gtest/gtest.h>

using Autofill::AutoSubmitChoices;
using Autofill::autoSubmitChoices;
using Autofill::FillFlavour;
using Autofill::FormFilling;
using Autofill::isOnDirectorySite;
using Autofill::PagePort;
using Autofill::PageSnapshot;
using Autofill::PageStep;
using Autofill::ParsedPage;
using Autofill::ResultRecorder;
using Autofill::SiteRenames;
using Autofill::SubmissionHistory;

namespace {

// A parsed page that logs what the run does to it.
class LoggingPort final : public PagePort {
public:
    LoggingPort(const QByteArray& html, const QString& location, QStringList& log)
        : m_page(html, location)
        , m_log(log)
    {
        connect(&m_page, &PagePort::clicked, this, &PagePort::clicked);
    }
    PageSnapshot snapshot() override
    {
        m_log << QStringLiteral("snapshot");
        if (unreadable)
            throw Failure(QStringLiteral("The page could not be read."));
        PageSnapshot page = m_page.snapshot();
        page.shownAgain = shownAgain;
        page.historyEntry = historyEntry;
        return page;
    }
    int currentDocument() override { return m_page.currentDocument(); }
    void apply(const PageStep& step) override
    {
        m_log << QStringLiteral("apply");
        if (gone) // as the live page answers once another document took the page's place
            throw Autofill::PageChanged(QStringLiteral("The page has changed."));
        m_page.apply(step);
        if (holdsBack && step.kind == PageStep::Kind::Click
            && m_page.snapshot().elements.value(step.element).tag == QLatin1String("input"))
            throw Autofill::FormNotSent(*holdsBack);
        if (onApply)
            std::exchange(onApply, {})();
        if (goesAfter && goesAfter(step))
            gone = true;
    }

    std::function<void()> onApply; // once, after the next step
    bool shownAgain = false; // as the browser tells a page of its history shown again
    QString historyEntry;
    std::function<bool(const PageStep&)> goesAfter; // the page goes after a step it answers true for
    bool gone = false; // the page went: every step fails
    bool unreadable = false; // the page breaks every reading
    std::optional<Autofill::FormNotSent::Why> holdsBack; // no click on a button sends its form, for this reason
    void userSends() { emit userSent(m_page.currentDocument()); } // as the live page tells it

private:
    ParsedPage m_page;
    QStringList& m_log;
};

TEST(FormFillingSite, OnlyTheDirectorysOwnSiteIsFilled)
{
    struct Case {
        const char* page;
        const char* directory;
        bool filled;
    };
    const Case cases[] = {
        { "http://dir.test/thanks", "http://dir.test/submit", true },
        { "https://dir.test/submit", "http://dir.test/submit", true }, // upgraded
        { "http://DIR.test:80/x", "http://dir.test/submit", true },
        { "http://dir.test/submit", "https://dir.test/submit", false }, // downgraded
        { "http://dir.test:8080/submit", "http://dir.test/submit", false },
        { "http://other.test/submit", "http://dir.test/submit", false },
        { "http://sub.dir.test/submit", "http://dir.test/submit", false },
        { "file:///home/start.html", "http://dir.test/submit", false },
        { "http://dir.test/submit", "", false }, // no directory opened
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            isOnDirectorySite(QUrl(QString::fromLatin1(c.page)), QUrl(QString::fromLatin1(c.directory))), c.filled)
            << c.page << " for " << c.directory;
    }
}

// A first step of a submission that asks for the category alone, from a list of one choice.
QByteArray listStep(const char* choice)
{
    return R"(<form name="submitarticle" action="/step2"><select name="category"><option>)" + QByteArray(choice)
        + R"(</option></select><input type="submit" name="submit" value="Submit"></form>)";
}

class FormFillingTest : public testing::Test {
protected:
    FormFillingTest()
    {
        window.address = QStringLiteral("http://dir.test/submit");
        window.location = window.address;
        filling.setPauseLimitMs(20);
        filling.directoryOpened(window.opening());
    }
    ~FormFillingTest() override { autoSubmitChoices() = AutoSubmitChoices(); }

    LoggingPort& open(const QByteArray& body, const QString& at = QStringLiteral("http://dir.test/submit"))
    {
        port = std::make_unique<LoggingPort>("<html><body>" + body + "</body></html>", at, window.log);
        filling.setPort(port.get());
        return *port;
    }

    // A form page of the directory's site, read and sent by the user.
    void sendForm()
    {
        open(R"(<form action="/post"><input name="title"></form>)");
        fill();
        port->userSends();
    }

    // Asks for a run and waits until it (and what it queued) has ended.
    void fill()
    {
        QSignalSpy ended(&filling, &FormFilling::runEnded);
        filling.DownloadComplete();
        ASSERT_TRUE(ended.wait(5000));
    }

    Db::Result sql(const QString& statement, const QVariantList& parameters = {})
    {
        Db::Session session(Store::OpenLocalConnection());
        return session.run(statement, parameters);
    }

    // The directories are opened for an article of the category "Arts".
    void articleOfArts()
    {
        sql(QStringLiteral("insert into tArticle (intArtId, strArtTitle, strCategory) values (5, 'Mine', 'Arts')"));
        window.articleId = Store::ArticleId(5);
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
    FakeSubmissionWindow window;
    Class1 record;
    Store::SuccessRecords successes { Store::SuccessRecords::programFolderFile() };
    SubmissionHistory history { window.target, record, successes,
        [](Store::ArticleId) { return QStringLiteral("My article"); } };
    FormFilling filling { window.target, history, FillFlavour::submitter(), SiteRenames({}) };
    std::unique_ptr<LoggingPort> port;
};

TEST_F(FormFillingTest, ARequestDuringARunIsServedAfterIt)
{
    // The request comes while the run is under way, right after its first step.
    open(R"(<input name="title">)").onApply = [this] {
        window.log << QStringLiteral("download complete");
        filling.DownloadComplete();
    };
    QSignalSpy ended(&filling, &FormFilling::runEnded);
    fill();
    EXPECT_EQ(window.log,
        (QStringList { QStringLiteral("snapshot"), QStringLiteral("apply"), QStringLiteral("download complete"),
            QStringLiteral("Completed"), QStringLiteral("snapshot"), QStringLiteral("apply"),
            QStringLiteral("Completed") }));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(filling.isBusy());
}

// The rules box is ticked before the fields are filled, once per run, and a page whose box
// that tick changed is read again: its handlers may have enabled fields. A box ticked already
// changes nothing.
TEST_F(FormFillingTest, TheRulesBoxIsTickedFirstAndOnceAndThePageReadAgain)
{
    const QStringList applied { QStringLiteral("apply") };
    const QStringList read { QStringLiteral("snapshot") };
    const struct {
        const char* name;
        QByteArray body;
        QStringList log;
    } cases[] = {
        { "a box to tick", R"(<input name="title"><input type="checkbox" name="AGREERULES">)",
            read + applied + read + applied },
        { "a box ticked already", R"(<input name="title"><input type="checkbox" name="AGREERULES" checked>)",
            read + applied + applied },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.log.clear();
        open(c.body);
        fill();
        EXPECT_EQ(window.log, c.log + QStringList { QStringLiteral("Completed") });
    }
}

// A page that goes in the middle of a run (a script sends its form, a link is followed) takes
// the rest of the plan with it: one line in the log, not one per step left. A form the run sent
// takes the page away as it should: no line at all.
TEST_F(FormFillingTest, APageThatGoesMidRunEndsTheRunWithOneLogLine)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::function<bool(const PageStep&)> goesAfter;
        int applied;
        int logLines;
    };
    const Case cases[] = {
        { "by itself", R"(<input name="title"><input name="author"><textarea name="body"></textarea>)",
            [](const PageStep&) { return true; }, 2, 1 },
        { "with the login the run sent",
            R"(<form action="/login"><input name="username"><input type="password" name="password">
               <input type="submit" name="B7" value="Submit"></form><textarea name="body"></textarea>)",
            [](const PageStep& step) { return step.kind == PageStep::Kind::Click; }, 4, 0 },
    };
    window.automatic = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.log.clear();
        const qsizetype logged = folder.read(ErrorLog::fileName()).count("The page has changed.");
        open(c.body).goesAfter = c.goesAfter;
        fill();
        EXPECT_EQ(window.log.count(QStringLiteral("apply")), c.applied)
            << window.log.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(folder.read(ErrorLog::fileName()).count("The page has changed.") - logged, c.logLines);
    }
}

TEST_F(FormFillingTest, APageOfAnotherSiteGetsNothing)
{
    open(R"(<input name="title"><ul><li>Article added</li></ul>)", QStringLiteral("http://elsewhere.test/submit"));
    fill();
    EXPECT_EQ(window.log, QStringList { QStringLiteral("snapshot") });
    EXPECT_EQ(sql(QStringLiteral("select count(*) as n from tHistory")).rows.first().integer(QStringLiteral("n")), 0);
}

TEST_F(FormFillingTest, AFailureOfTheClickSinkIsReportedAndTheProgramGoesOn)
{
    ScriptedMessages messages;
    window.automatic = true;
    window.onHtmlClick = [] { throw Failure(QStringLiteral("no such directory")); };
    // The login click hooks the sink; the click on the text area then reaches it.
    open(R"(<input type="submit" name="B7" value="Submit"><textarea name="body"></textarea>)");
    EXPECT_NO_THROW(fill());
    EXPECT_TRUE(window.log.contains(QStringLiteral("HTML_Click")));
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("no such directory") });
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).contains("no such directory"));
    EXPECT_TRUE(window.log.endsWith(QStringLiteral("Completed"))) << "the run went on";
}

TEST_F(FormFillingTest, ASuccessIsRecordedOncePerPageAndAgainForTheNextDirectory)
{
    Store::Article article;
    article.strArticleTitle = QStringLiteral("My article");
    Class1().Save_Article(article);
    const qint64 articleId
        = sql(QStringLiteral("select max(intArtId) as v from tArticle")).rows.first().integer(QStringLiteral("v"));
    window.articleId = Store::ArticleId(articleId);
    window.dirId = Store::DirectoryId(7);
    window.newRow = true;
    window.date = QDate(2026, 12, 14);
    filling.directoryOpened(window.opening()); // its date goes to the directory opened
    window.addRow(QStringLiteral("Dir"), QStringLiteral("-"), 7);
    window.selectRow(0);

    open(R"(<div>Your article has been submitted</div>)");
    fill();
    const auto historyRows = [&] { return sql(QStringLiteral("select * from tHistory order by intId")).rows; };
    EXPECT_EQ(historyRows().size(), 0) << "no form was sent: the page is no answer";
    // By hand only the manual lists count, on the answer to a form the user sent.
    sendForm();
    open(R"(<table><tr><td>Your article has been added for review</td></tr></table>)");
    fill();
    EXPECT_EQ(historyRows().size(), 0) << "a phrase of the automatic list alone is no success by hand";

    sendForm();
    open(R"(<div>Your article has been submitted</div>)");
    fill();
    fill(); // the same page again: Fill Form, or a second download event
    ASSERT_EQ(historyRows().size(), 1);
    EXPECT_EQ(historyRows().first().text(QStringLiteral("strArticleName")), QStringLiteral("My article"));
    EXPECT_EQ(historyRows().first().text(QStringLiteral("strDirectory")), window.location);
    EXPECT_EQ(historyRows().first().text(QStringLiteral("strStatus")), QStringLiteral("Successfully Posted."));
    EXPECT_EQ(sql(QStringLiteral("select dtLastSubmitted as d from tReference where intArtId = ? and intDirId = 7"),
                  { articleId })
                  .rows.first()
                  .text(QStringLiteral("d")),
        QStringLiteral("2026-12-14"));
    EXPECT_EQ(window.list.row(0).subItem(6).text, QStringLiteral("2026-12-14"));
    EXPECT_EQ(window.list.row(0).subItem(12).reportIcon, QString()) << "a manual success leaves the icon";

    // The next directory of the same site: the page still shown is not its result.
    window.dirId = Store::DirectoryId(8);
    filling.directoryOpened(window.opening());
    fill();
    EXPECT_EQ(historyRows().size(), 1);
    // The guarded success of the first directory does not silence the next one.
    sendForm();
    open(R"(<div>Your article has been submitted</div>)");
    fill();
    EXPECT_EQ(historyRows().size(), 2);
}

// The answer to a form is what changed after it: a result text that stood on the page the form
// was sent from (a side box naming the latest article added) is no answer, while a text the
// answer brings beside it is. A form a script of the page held back at the program's click may
// still go: a page of its site that comes while the directory is the current one answers it, and
// the reason says only what was seen until then; once the next directory is opened, its pages
// answer nothing of the one before.
TEST_F(FormFillingTest, TheAnswerIsWhatChangedAfterTheForm)
{
    const QByteArray sideBox = "<table><tr><td>Latest Article Added: Roses</td></tr></table>";
    const QByteArray form = R"(<form action="/post"><input name="title">
<input type="submit" name="submit" value="Submit"></form>)";
    const QByteArray thanks = "<ul><li>Thanks for your submission.</li></ul>";
    articleOfArts();
    filling.directoryOpened(window.opening());
    window.automatic = true;
    open(form + sideBox);
    fill();
    open(sideBox + "<p>Please complete the captcha.</p>");
    fill();
    EXPECT_EQ(
        filling.outcomes().failureOf(window.dirId), QStringLiteral("no page showed that the article was accepted"))
        << "the side box stood there before the form went";
    open(sideBox + thanks);
    fill();
    EXPECT_EQ(filling.outcomes().failureOf(window.dirId), QString());

    const QString heldBack = QStringLiteral("its page's script held the form back and had not sent it within 600 "
                                            "seconds; check the site before sending it again");
    folder.write(Settings::fileName(), "[General]\nLateResultWaitSeconds=600\n");
    for (const bool nextOpened : { false, true }) {
        SCOPED_TRACE(nextOpened ? "the next directory opened" : "still the current directory");
        window.dirId = Store::DirectoryId(nextOpened ? 20 : 10);
        window.automatic = true;
        filling.directoryOpened(window.opening());
        open(form).holdsBack = Autofill::FormNotSent::Why::StoppedByPage;
        fill();
        const Store::DirectoryId first = window.dirId;
        EXPECT_EQ(filling.outcomes().failureOf(first), heldBack);
        EXPECT_TRUE(filling.awaitsAnswer());
        if (nextOpened) {
            window.dirId = Store::DirectoryId(21);
            filling.directoryOpened(window.opening());
            EXPECT_FALSE(filling.awaitsAnswer());
        }
        open(thanks);
        fill();
        EXPECT_EQ(filling.outcomes().failureOf(first), nextOpened ? heldBack : QString());
        EXPECT_EQ(filling.outcomes().failureOf(window.dirId),
            nextOpened ? QStringLiteral("its page had no form to fill") : QString());
    }
}

// Trevalle's filling clicks every page of the directory's site while the driver waits, so a
// page that shows the article form again after it was sent (a script that posts and
// reloads, an answer with the form on it) must not send the article a second time. A login
// before, a pen name stored before, and a first step that holds only a list (whichever choice
// it holds) are no sending of the article. A click on the article form that the browser did not
// follow by sending it (a script of the page held it back and may send it late, or the browser's
// check refused it) was its one sending all the same; no click that sent nothing hooks the click
// sink, whose next click would load the directory's page again and again.
TEST_F(FormFillingTest, TheArticleIsSentOncePerOpening)
{
    articleOfArts();
    const QByteArray login = R"(<form action="/login"><input name="username"><input type="password" name="password">
<input type="submit" name="B7" value="Submit"></form>)";
    const QByteArray article = R"(<form name="submitarticle" action="/post"><input name="title">
<input type="submit" name="submit" value="Submit"></form>)";
    QByteArray loginToPost = login;
    loginToPost.replace("/login", "/post");
    const QByteArray penName = R"(<form name="submitarticle" action="/post"><input name="f_penname">
<input name="title"><input type="submit" name="submit" value="Submit"></form>)";
    struct Case {
        const char* name;
        QList<QByteArray> pages; // shown one after the other in one opening
        QList<int> clicks; // the program's clicks on each
        std::optional<Autofill::FormNotSent::Why> heldBack = {}; // of every click on a button
    };
    const QByteArray loginWithCaptcha = R"(<form action="/login"><input name="username">
<input type="password" name="password"><input name="captcha" required>
<input type="submit" name="B7" value="Submit"></form>)";
    const QByteArray articleToWrite = R"(<form name="submitarticle" action="/post"><input name="title">
<textarea name="body"></textarea><input type="submit" name="submit" value="Submit"></form>)";
    const Case cases[] = {
        { "the form again", { article, article, article }, { 1, 0, 0 } },
        { "a login first", { login, article, article }, { 1, 1, 0 } },
        // The login takes the page away: the article goes from the page that follows it.
        { "a login form beside the article form", { login + article, article }, { 1, 1 } },
        { "a login form beside the article form, both sending to one address",
            { loginToPost + article, article, article }, { 1, 1, 0 } },
        // Some sites keep the login form once the login went through.
        { "a login form kept beside the article form", { login + article, login + article, login + article },
            { 1, 1, 0 } },
        { "a login form kept beside the article form, both sending to one address",
            { loginToPost + article, loginToPost + article, loginToPost + article }, { 1, 1, 0 } },
        { "a pen name first", { penName, article, article }, { 1, 1, 0 } },
        { "a first step of a list whose choice fits", { listStep("Arts"), article, article }, { 1, 1, 0 } },
        { "a first step of a list no choice of which fits", { listStep("Health"), article, article }, { 1, 1, 0 } },
        { "the form again, held back by its page's script", { article, article, article }, { 1, 0, 0 },
            Autofill::FormNotSent::Why::StoppedByPage },
        { "the form again, refused by the browser's check", { article, article, article }, { 1, 0, 0 },
            Autofill::FormNotSent::Why::FieldsInvalid },
        // The login, the text area and the article's button, then only the text area.
        { "a login the browser refuses beside the article form",
            { loginWithCaptcha + articleToWrite, loginWithCaptcha + articleToWrite }, { 3, 1 },
            Autofill::FormNotSent::Why::FieldsInvalid },
    };
    Store::DirectoryLogin account;
    account.strUName = QStringLiteral("ann");
    account.strPwd = QStringLiteral("pw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.automatic = true;
        FormFilling scheduled { window.target, history, FillFlavour::scheduled(), SiteRenames({}) };
        scheduled.setPauseLimitMs(0);
        scheduled.directoryOpened(window.opening(account));
        window.log.clear();
        for (int shown = 0; shown < c.pages.size(); ++shown) {
            QStringList steps;
            LoggingPort page("<html><body>" + c.pages[shown] + "</body></html>", window.address, steps);
            page.holdsBack = c.heldBack;
            scheduled.setPort(&page);
            QSignalSpy clicks(&scheduled, &FormFilling::clicking);
            QSignalSpy ended(&scheduled, &FormFilling::runEnded);
            scheduled.DownloadComplete();
            ASSERT_TRUE(ended.wait(5000));
            EXPECT_EQ(clicks.count(), c.clicks[shown]) << "page " << shown;
        }
        EXPECT_FALSE(window.log.contains(QStringLiteral("HTML_Click")))
            << window.log.join(QLatin1Char(' ')).toStdString();
        // A new opening of the same directory sends it again.
        scheduled.directoryOpened(window.opening());
        ParsedPage page("<html><body>" + article + "</body></html>", window.address);
        scheduled.setPort(&page);
        QSignalSpy clicks(&scheduled, &FormFilling::clicking);
        QSignalSpy ended(&scheduled, &FormFilling::runEnded);
        scheduled.DownloadComplete();
        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(clicks.count(), 1);
    }
}

// A form into which none of the article's text fields could be put is not sent, whatever its
// lists hold, nor is a login form whose user name or password could not be filled, in both
// programs' automatic runs, and the directory's reason says so; once the article went, or where
// it goes in the same run, a form left empty changes no reason. A form of lists alone is sent.
// A form whose only button is not one the filling presses is not sent, and its reason says so;
// one sent with some of the article's fields empty names them, unless a page showed success. A
// form that sends to another site is named as such, not as no form. The answer to the run's own
// click counts by a success phrase of either mode's list, in Velloric too, whose click ends the
// automatic mode; an answer that the article was submitted before says so.
TEST_F(FormFillingTest, AFormNoneOfWhoseArticleFieldsCouldBeFilledIsNotSent)
{
    articleOfArts();
    const QByteArray login = R"(<form action="/login"><input name="username"><input type="password" name="password">
<input type="submit" name="B7" value="Submit"></form>)";
    const QByteArray article = R"(<form name="submitarticle" action="/post"><input name="title">
<input type="submit" name="submit" value="Submit"></form>)";
    const QByteArray unshown = R"(<form name="submitarticle" action="/post"><input name="title" style="display:none">
<input name="email" hidden><input type="submit" name="submit" value="Submit"></form>)";
    QByteArray unshownWithList = unshown;
    unshownWithList.replace("<input type", R"(<select name="category"><option>Arts</option></select><input type)");
    QByteArray unshownPassword = login;
    unshownPassword.replace(R"(name="password")", R"(name="password" style="display:none")");
    const QString leftEmpty
        = QStringLiteral("none of the article's fields on its page could be filled, so its form was not sent");
    const QString noSuccess = QStringLiteral("no page showed that the article was accepted");
    const QByteArray nextOnly = R"(<form name="submitarticle" action="/step2"><input name="title">
<input type="submit" name="next" value="Next"></form>)";
    // The article of the table has no e-mail, and the page keeps its summary field unshown.
    const QByteArray someEmpty = R"(<form name="submitarticle" action="/post"><input name="summary" hidden>
<input name="title"><input name="email"><input type="submit" name="submit" value="Submit"></form>)";
    const QByteArray success = "<ul><li>Your article has been submitted</li></ul>";
    const QByteArray elsewhere = R"(<form action="http://elsewhere.test/post"><input name="title">
<textarea name="body"></textarea><input type="submit" name="submit" value="Submit"></form>)";
    struct Case {
        const char* name;
        QList<QByteArray> pages; // shown one after the other in one opening
        QList<int> clicks; // the program's clicks on each
        QString failure;
    };
    const Case cases[] = {
        { "no field shown", { unshown }, { 0 }, leftEmpty },
        { "no field shown after the login", { login, unshown }, { 1, 0 }, leftEmpty },
        { "no field shown once the article went", { article, unshown }, { 1, 0 }, noSuccess },
        { "no form at all", { "<p>Closed for now.</p>" }, { 0 }, QStringLiteral("its page had no form to fill") },
        { "a form that sends to another site", { elsewhere }, { 1 }, // a click into its text area
            QStringLiteral("its form sends to another site, so it was not filled") },
        { "no field shown beside a list whose choice fits", { unshownWithList }, { 0 }, leftEmpty },
        { "a list alone", { listStep("Arts") }, { 1 }, noSuccess },
        { "a login whose password is not shown", { unshownPassword }, { 0 },
            QStringLiteral("the user name or password of its login could not be filled on its page, so its login form "
                           "was not sent") },
        { "a login not shown beside the article's form", { unshownPassword + article }, { 1 }, noSuccess },
        { "a form whose only button is Next", { nextOnly }, { 0 },
            QStringLiteral("its form was not sent: its page had no button that sends it, or changed before it went") },
        { "sent with some of the article's fields empty", { someEmpty }, { 1 },
            QStringLiteral("its form was sent with its description and e-mail empty, and no page showed that the "
                           "article was accepted") },
        { "sent with some of the article's fields empty, and accepted", { someEmpty, success }, { 1, 0 }, {} },
        { "accepted in a table cell",
            { article, "<table><tr><td>Your article has been added for review</td></tr></table>" }, { 1, 0 }, {} },
        { "accepted in other words in a table cell",
            { article, "<table><tr><td><b>Thanks!</b> Article Added</td></tr></table>" }, { 1, 0 }, {} },
        { "submitted before", { article, "<ul><li>Sorry, this article has already been submitted.</li></ul>" },
            { 1, 0 }, QStringLiteral("its site answered \"Sorry, this article has already been submitted\"") },
        { "submitted before, sent with some of the article's fields empty",
            { someEmpty, "<ul><li>Sorry, this article has already been submitted.</li></ul>" }, { 1, 0 },
            QStringLiteral("its form was sent with its description and e-mail empty, and its site answered \"Sorry, "
                           "this article has already been submitted\"") },
    };
    Store::DirectoryLogin account;
    account.strUName = QStringLiteral("ann");
    account.strPwd = QStringLiteral("pw");
    for (const FillFlavour* flavour : { &FillFlavour::submitter(), &FillFlavour::scheduled() }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            window.automatic = true;
            FormFilling engine { window.target, history, *flavour, SiteRenames({}) };
            engine.setPauseLimitMs(0);
            engine.directoryOpened(window.opening(account));
            for (int shown = 0; shown < c.pages.size(); ++shown) {
                ParsedPage page("<html><body>" + c.pages[shown] + "</body></html>", window.address);
                engine.setPort(&page);
                QSignalSpy clicks(&engine, &FormFilling::clicking);
                QSignalSpy ended(&engine, &FormFilling::runEnded);
                engine.DownloadComplete();
                ASSERT_TRUE(ended.wait(5000));
                EXPECT_EQ(clicks.count(), c.clicks[shown]) << "page " << shown;
            }
            EXPECT_EQ(engine.outcomes().failureOf(window.dirId), c.failure);
        }
    }
}

// A site that refuses the login shows its login page again, or says the login failed: the
// login is sent once per opening, the directory ends with its login refused, its pages are not
// filled again, and a user working by hand is told to check the login. A login page shown
// again before any login was sent is filled again.
TEST_F(FormFillingTest, ALoginTheSiteRefusesIsSentOncePerOpening)
{
    articleOfArts(); // a title for the article form
    const QByteArray login = R"(<form action="/login"><input name="username"><input type="password" name="password">
<input type="submit" name="B7" value="Submit"></form>)";
    const QByteArray failed = "<table><tr><td>Sorry, your login attempt failed.</td></tr></table>";
    const QByteArray article = R"(<form name="submitarticle" action="/post"><input name="title">
<input type="submit" name="submit" value="Submit"></form>)";
    const QString refused = QStringLiteral("its login was refused (check the user name and password kept for it)");
    const QString noSuccess = QStringLiteral("no page showed that the article was accepted");
    const QString notice = QStringLiteral("The directory's site refused its login, so its form is not filled again. "
                                          "Check the user name and password kept for the directory, then open it "
                                          "again.");
    struct Case {
        const char* name;
        const FillFlavour& flavour;
        bool automatic;
        QList<QByteArray> pages; // shown one after the other in one opening
        bool userSends; // the user sends each page's form
        QList<int> applied; // the page steps applied to each page
        QString failure;
        QStringList told;
    };
    const Case cases[] = {
        { "the login page again", FillFlavour::scheduled(), true, { login, login, login }, false, { 4, 0, 0 }, refused,
            {} },
        { "the site says the login failed", FillFlavour::scheduled(), true, { login, failed, login }, false,
            { 4, 0, 0 }, refused, {} },
        { "Velloric's automatic run", FillFlavour::submitter(), true, { login, login }, false, { 4, 0 }, refused, {} },
        { "a login the site takes", FillFlavour::scheduled(), true, { login, article }, false, { 4, 2 }, noSuccess,
            {} },
        { "by hand", FillFlavour::submitter(), false, { login, login, login }, true, { 2, 0, 0 }, refused, { notice } },
        { "by hand, nothing sent", FillFlavour::submitter(), false, { login, login }, false, { 2, 2 },
            QStringLiteral("its form was not sent: its page had no button that sends it, or changed before it went"),
            {} },
    };
    Store::DirectoryLogin account;
    account.strUName = QStringLiteral("ann");
    account.strPwd = QStringLiteral("pw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        window.automatic = c.automatic;
        FormFilling engine { window.target, history, c.flavour, SiteRenames({}) };
        engine.setPauseLimitMs(0);
        // Shows the page, and answers the steps the run applied to it.
        const auto show = [&](const QByteArray& body, bool userSends) {
            QStringList log;
            LoggingPort page("<html><body>" + body + "</body></html>", window.address, log);
            engine.setPort(&page);
            QSignalSpy ended(&engine, &FormFilling::runEnded);
            engine.DownloadComplete();
            EXPECT_TRUE(ended.wait(5000));
            if (userSends)
                page.userSends();
            return int(log.count(QStringLiteral("apply")));
        };
        engine.directoryOpened(window.opening(account));
        QList<int> applied;
        for (const QByteArray& body : c.pages)
            applied.append(show(body, c.userSends));
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(engine.outcomes().failureOf(window.dirId), c.failure);
        EXPECT_EQ(messages.shown, c.told);
        engine.directoryOpened(window.opening(account));
        EXPECT_EQ(show(login, false), c.applied.first()) << "the next opening sends the login again";
    }
}

// A page that loaded but broke the reading is told apart from one that never came, in the
// log and in the reason the run gives for the directory.
TEST_F(FormFillingTest, APageThatCannotBeReadIsToldApartFromOneNeverReached)
{
    EXPECT_EQ(filling.outcomes().failureOf(window.dirId), QStringLiteral("its page could not be reached"));
    struct Unreadable final : PagePort {
        PageSnapshot snapshot() override { throw Failure(QStringLiteral("The page could not be read.")); }
        int currentDocument() override { return document; }
        void apply(const PageStep&) override { }
        const int document = newDocumentNumber();
    } page;
    filling.setPort(&page);
    fill();
    EXPECT_EQ(filling.outcomes().failureOf(window.dirId), QStringLiteral("its page could not be read"));
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).contains("The page could not be read."));

    // Read again once its rules box is ticked.
    filling.directoryOpened(window.opening());
    open(R"(<input name="title"><input type="checkbox" name="AGREERULES">)").onApply
        = [this] { port->unreadable = true; };
    fill();
    EXPECT_EQ(filling.outcomes().failureOf(window.dirId), QStringLiteral("its page could not be read"));
}

// Logs each success with the directory it is credited to.
class RecordingResults final : public ResultRecorder {
public:
    explicit RecordingResults(QStringList& log)
        : m_log(log)
    {
    }
    void recordSuccess(const Autofill::Opening& opening, bool markRow) override
    {
        m_log << QStringLiteral("success %1%2")
                     .arg(opening.directory.toString(), markRow ? QStringLiteral(" marked") : QString());
    }
    void recordAlreadySubmitted(const Autofill::Opening&) override { m_log << QStringLiteral("already submitted"); }

private:
    QStringList& m_log;
};

TEST_F(FormFillingTest, AResultIsCreditedToTheDirectoryWhoseSiteShowsIt)
{
    // Directories 5 and 7 share a site; 8, the current one, has its own. The selected row is 8's.
    const QList<QPair<QString, QString>> opened { { QStringLiteral("5"), QStringLiteral("http://a.test/old") },
        { QStringLiteral("7"), QStringLiteral("http://a.test/submit") },
        { QStringLiteral("8"), QStringLiteral("http://b.test/submit") } };
    window.address = opened.last().second;
    window.addRow(QStringLiteral("A"), QStringLiteral("-"), 7);
    window.addRow(QStringLiteral("B"), QStringLiteral("-"), 8);
    window.selectRow(1);
    window.automatic = true;

    // A page that is both a form and a success: a late read must neither fill nor send it.
    const QByteArray formAndSuccess = R"(<form name="submitarticle" action="/post"><input name="title">
<input type="submit" name="submit" value="Submit"></form><ul><li>Article added</li></ul>)";
    const QByteArray nested = "<table><tr><td><table><tr><td><ul><li>Your article has been submitted</li></ul>"
                              "</td></tr></table></td></tr></table>";
    struct Case {
        const char* what;
        const FillFlavour& flavour;
        QByteArray body;
        const char* location;
        QStringList log;
        const char* icon; // of the selected row afterwards
        bool sent = true; // a form was sent for each directory before the page came
    };
    const QString snapshot = QStringLiteral("snapshot");
    const QString apply = QStringLiteral("apply");
    const Case cases[] = {
        { "current site: filled and sent; the success it shows itself is no answer", FillFlavour::scheduled(),
            formAndSuccess, "http://b.test/post", { snapshot, apply, apply }, "AutoCheckedRed" },
        { "earlier directory's site: only read, credited to the latest of that site", FillFlavour::scheduled(),
            formAndSuccess, "https://a.test/post", { snapshot, QStringLiteral("success 7") }, "" },
        { "site of no opened directory", FillFlavour::scheduled(), formAndSuccess, "http://c.test/post", { snapshot },
            "" },
        { "nested success elements: one record", FillFlavour::scheduled(), nested, "http://b.test/thanks",
            { snapshot, QStringLiteral("success 8 marked") }, "AutoCheckedRed" },
        { "a page reached with no form sent is no answer", FillFlavour::scheduled(), nested, "http://b.test/thanks",
            { snapshot }, "AutoCheckedRed", false },
        { "Velloric's window credits only the current directory", FillFlavour::submitter(), formAndSuccess,
            "http://a.test/post", { snapshot }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.log.clear();
        window.list.setReportIcon(1, 12, QString());
        RecordingResults recorder(window.log);
        FormFilling engine(window.target, recorder, c.flavour, SiteRenames({}));
        engine.setPauseLimitMs(0);
        QStringList unlogged;
        std::list<LoggingPort> formPages;
        for (const auto& [id, address] : opened) {
            engine.directoryOpened({ Store::DirectoryId(id.toLongLong()), {}, {}, false, address, {} });
            LoggingPort& form = formPages.emplace_back("<html><body><form></form></body></html>", address, unlogged);
            engine.setPort(&form);
            if (c.sent)
                form.userSends();
        }
        LoggingPort page("<html><body>" + c.body + "</body></html>", QString::fromLatin1(c.location), window.log);
        engine.setPort(&page);
        QSignalSpy ended(&engine, &FormFilling::runEnded);
        engine.DownloadComplete();
        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(window.log, c.log);
        EXPECT_EQ(window.list.row(1).subItem(12).reportIcon, QString::fromLatin1(c.icon));
        EXPECT_EQ(window.list.row(0).subItem(12).reportIcon, QString()) << "the other row is left alone";
        EXPECT_TRUE(window.automatic);
    }
}

// The driver's wait ran out just as a directory's success page loaded: the next directory is
// opened before the run that would read the page has started. The page is read at once, while
// the browser still shows it, and credited to the directory whose site it is on.
TEST_F(FormFillingTest, APageLoadedBeforeTheNextDirectoryOpensIsReadFirst)
{
    window.automatic = true;
    const QStringList readAndCredited { QStringLiteral("snapshot"), QStringLiteral("success 7") };
    const struct {
        const FillFlavour& flavour;
        QStringList atOnce; // when the next directory is opened
        QStringList atLast;
    } cases[] = {
        { FillFlavour::scheduled(), readAndCredited, readAndCredited },
        // Velloric's window reads it later, as a page of no opened directory.
        { FillFlavour::submitter(), {}, { QStringLiteral("snapshot") } },
    };
    for (const auto& c : cases) {
        window.log.clear();
        RecordingResults recorder(window.log);
        FormFilling engine(window.target, recorder, c.flavour, SiteRenames({}));
        engine.directoryOpened({ Store::DirectoryId(7), {}, {}, false, QStringLiteral("http://a.test/submit"), {} });
        QStringList unlogged;
        LoggingPort form("<html><body><form></form></body></html>", QStringLiteral("http://a.test/submit"), unlogged);
        engine.setPort(&form);
        form.userSends(); // 7's form is sent
        LoggingPort page("<html><body><ul><li>Article added</li></ul></body></html>",
            QStringLiteral("http://a.test/post"), window.log);
        engine.setPort(&page); // its answer loads
        window.address = QStringLiteral("http://a.test/submit");
        engine.DownloadComplete();
        window.address = QStringLiteral("http://b.test/submit");
        engine.directoryOpened({ Store::DirectoryId(8), {}, {}, false, window.address, {} });
        EXPECT_EQ(window.log, c.atOnce);
        QSignalSpy ended(&engine, &FormFilling::runEnded);
        ended.wait(200);
        EXPECT_EQ(window.log, c.atLast) << "the page is read once";
    }
}

// Directories 5 (its form at /form) and 7 (its login at /login) share a site; 7 was opened
// last. A page the current directory's own steps led to is its page, even at 5's address; a
// page shown again from the history is the page of the opening it was read for, else of the
// latest one opened at its address. Opened at the address of the page shown, 7 loads that page
// again in its entry of the history: then it is 7's.
TEST_F(FormFillingTest, APageBelongsToTheOpeningWhoseStepsLedToIt)
{
    struct Case {
        const char* what;
        const char* location;
        bool shownAgain = false;
        int readFor = 0; // the directory its history entry was read for before; 0: never read
        bool shownAtOpening = false; // the page was shown when 7 was opened
        bool filledFor7 = false; // else only read, as 5's
        const char* address7 = "http://dir.test/login";
    };
    const Case cases[] = {
        { "7's login leads to 5's address", "http://dir.test/form", false, 0, false, true },
        { "back to 5's page", "http://dir.test/form", true, 0, false, false },
        { "back to the page 7's login led to", "http://dir.test/form", true, 7, false, true },
        { "back to a page read as 5's at another address", "http://dir.test/post", true, 5, false, false },
        { "the page shown when 7 was opened", "http://dir.test/form", false, 0, true, false },
        { "a page 7's steps led to elsewhere on the site", "http://dir.test/post", false, 0, false, true },
        { "7 opened at the page read as 5's, loaded again", "http://dir.test/form", true, 5, false, true,
            "http://dir.test/form" },
    };
    const QByteArray form = R"(<html><body><form action="/post"><input name="title"></form></body></html>)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.log.clear();
        const QString location = QString::fromLatin1(c.location);
        FormFilling engine(window.target, history, FillFlavour::submitter(), SiteRenames({}));
        engine.setPauseLimitMs(0);
        const auto read = [&engine](LoggingPort& page) {
            engine.setPort(&page);
            QSignalSpy ended(&engine, &FormFilling::runEnded);
            engine.DownloadComplete();
            ASSERT_TRUE(ended.wait(5000));
        };
        QStringList unlogged;
        std::list<LoggingPort> earlier; // the pages read before
        const auto readEarlier = [&] {
            LoggingPort& page = earlier.emplace_back(form, location, unlogged);
            page.historyEntry = QStringLiteral("entry");
            read(page);
        };
        engine.directoryOpened({ Store::DirectoryId(5), {}, {}, false, QStringLiteral("http://dir.test/form"), {} });
        if (c.readFor == 5)
            readEarlier();
        LoggingPort page(form, location, window.log);
        page.shownAgain = c.shownAgain;
        page.historyEntry = QStringLiteral("entry");
        if (c.shownAtOpening)
            engine.setPort(&page);
        engine.directoryOpened({ Store::DirectoryId(7), {}, {}, false, QString::fromLatin1(c.address7), {} });
        if (c.readFor == 7)
            readEarlier();
        read(page);
        EXPECT_EQ(window.log.contains(QStringLiteral("apply")), c.filledFor7)
            << window.log.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(FormFillingTest, TheArticleTheChosenCategoryAndTheAccountsAddressFillTheFields)
{
    sql(QStringLiteral("insert into tArticle (intArtId, strArtTitle, strCategory) values (5, 'Mine', 'Own')"));
    sql(QStringLiteral("update tAccount set bitHasAcc = 1, strAddress = '1 Main St'"));
    window.articleId = Store::ArticleId(5);
    window.dirId = Store::DirectoryId(7);
    filling.directoryOpened(window.opening());
    autoSubmitChoices().categories
        = { { Store::DirectoryId(7), QStringLiteral("Health") }, { Store::DirectoryId(7), QStringLiteral("Arts") } };
    const auto filled = [this](qint64 articleChosenFor) {
        autoSubmitChoices().articleId = Store::ArticleId(articleChosenFor);
        open(R"(<input name="title"><input name="category"><input name="address">)");
        fill();
        QStringList values;
        for (const Autofill::PageElement& element : port->snapshot().elements)
            values.append(element.value);
        return values;
    };
    EXPECT_EQ(
        filled(5), (QStringList { QStringLiteral("Mine"), QStringLiteral("Health"), QStringLiteral("1 Main St") }));
    // Chosen for another article: the article's own category.
    EXPECT_EQ(filled(6), (QStringList { QStringLiteral("Mine"), QStringLiteral("Own"), QStringLiteral("1 Main St") }));
}

} // namespace

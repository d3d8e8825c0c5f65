#include "FakeSubmissionWindow.h"
#include "PagePortContract.h"

#include "autofill/FormFilling.h"
#include "autofill/LivePage.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/UnshownWindow.h"
#include "platform/Wait.h"
#include "tests/support/HeldBackForms.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using Autofill::FillFlavour;
using Autofill::FormFilling;
using Autofill::FormNotSent;
using Autofill::LivePage;
using Autofill::PagePort;
using Autofill::PageSnapshot;
using Autofill::PageStep;
using Autofill::ResultRecorder;
using Autofill::SiteRenames;

namespace {

// One loopback server serving the fixture pages for the whole test program.
TestServer& server()
{
    static TestServer* instance = [] {
        auto* s = new TestServer;
        s->routes.Get(R"(/(\w+\.html))", [](const httplib::Request& request, httplib::Response& response) {
            QFile file(
                TestProgramFolder::fixture(QStringLiteral("autofill/") + QString::fromStdString(request.matches[1])));
            if (!file.open(QIODevice::ReadOnly)) {
                response.status = 404;
                return;
            }
            response.set_content(file.readAll().toStdString(), "text/html");
        });
        s->start();
        return s;
    }();
    return *instance;
}

// A page laid out in the window Trevalle gives its browser, and its port, set up before the
// fixture loads.
struct LivePageHolder {
    QWebEngineProfile profile;
    QWebEnginePage page { &profile };
    LivePage port { &page };
    UnshownWindow window { &page };
};

// The port with the page it works on; the page goes with it.
class OwningLivePage final : public PagePort {
public:
    OwningLivePage() { connect(&m_holder.port, &PagePort::clicked, this, &PagePort::clicked); }
    PageSnapshot snapshot() override { return m_holder.port.snapshot(); }
    int currentDocument() override { return m_holder.port.currentDocument(); }
    void apply(const PageStep& step) override { m_holder.port.apply(step); }
    LivePageHolder& holder() { return m_holder; }

private:
    LivePageHolder m_holder;
};

struct LivePageOpener {
    static QString location(const QString& fixture) { return server().url(QStringLiteral("/") + fixture); }
    static std::unique_ptr<PagePort> open(const QString& fixture)
    {
        auto port = std::make_unique<OwningLivePage>();
        QWebEnginePage& page = port->holder().page;
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        page.load(QUrl(location(fixture)));
        if (!waitWhile([&] { return !loaded; }, 30000))
            return nullptr;
        waitWhile([&] { return !port->holder().port.isSinkConnected(); }, 5000);
        return port;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Live, PagePortContract, LivePageOpener);

namespace {

TEST(LivePage, PageScriptsCannotReachTheChannelOrTheElements)
{
    const auto port = LivePageOpener::open(QStringLiteral("isolation.html"));
    ASSERT_TRUE(port);
    port->snapshot();
    QWebEnginePage& page = static_cast<OwningLivePage&>(*port).holder().page;
    waitWhile([&] { return page.title() == QLatin1String("start"); }, 5000);
    EXPECT_EQ(page.title(), QStringLiteral("undefined undefined undefined undefined"));
}

// How the browser came to a page, as its snapshot tells: a page loaded is a new entry of the
// history; back, forward and a reload show an entry again, under the name it had.
TEST(LivePage, ASnapshotTellsAnEntryOfTheHistoryShownAgain)
{
    LivePageHolder holder;
    QWebEnginePage& page = holder.page;
    const auto load = [&page](const char* fixture) {
        return [&page, fixture] { page.load(QUrl(LivePageOpener::location(QString::fromLatin1(fixture)))); };
    };
    const auto act
        = [&page](QWebEnginePage::WebAction action) { return [&page, action] { page.triggerAction(action); }; };
    struct Step {
        const char* what;
        std::function<void()> navigate;
        const char* fixture; // the page shown afterwards
        bool shownAgain;
        int entry; // the same number: the same entry
    };
    const Step steps[] = {
        { "a first page", load("contract.html"), "contract.html", false, 1 },
        { "a second page", load("boxes.html"), "boxes.html", false, 2 },
        { "back", act(QWebEnginePage::Back), "contract.html", true, 1 },
        { "forward", act(QWebEnginePage::Forward), "boxes.html", true, 2 },
        { "a reload", act(QWebEnginePage::Reload), "boxes.html", true, 2 },
        { "the first page loaded again", load("contract.html"), "contract.html", false, 3 },
    };
    QHash<int, QString> entries; // the name of each entry met
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        bool loaded = false;
        const QMetaObject::Connection finished
            = QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        step.navigate();
        ASSERT_TRUE(waitWhile([&] { return !loaded; }, 30000));
        QObject::disconnect(finished);
        const PageSnapshot shown = holder.port.snapshot();
        EXPECT_EQ(shown.location, LivePageOpener::location(QString::fromLatin1(step.fixture)));
        EXPECT_EQ(shown.shownAgain, step.shownAgain);
        ASSERT_FALSE(shown.historyEntry.isEmpty());
        if (entries.contains(step.entry))
            EXPECT_EQ(shown.historyEntry, entries.value(step.entry));
        else
            EXPECT_FALSE(entries.values().contains(shown.historyEntry)) << "a new entry has a name of its own";
        entries.insert(step.entry, shown.historyEntry);
    }
}

TEST(LivePage, AFailureBehindTheClickSinkIsReportedAndThePageGoesOn)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    const auto port = LivePageOpener::open(QStringLiteral("isolation.html"));
    ASSERT_TRUE(port);
    QObject::connect(port.get(), &PagePort::clicked, [] { throw Failure(QStringLiteral("the directory is gone")); });
    const int item = port->snapshot().byTag(QStringLiteral("li")).first();
    port->apply({ PageStep::Kind::HookClickSink, PageStep::document });
    EXPECT_NO_THROW(port->apply({ PageStep::Kind::Click, item }));
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("the directory is gone") });
    EXPECT_EQ(port->snapshot().byTag(QStringLiteral("li")).size(), 1) << "the page still answers";
}

// The rules box is ticked as a click ticks it: the page hears the click, input and change it
// would hear from the user, once, and the fields its handlers enable take typing then. A box
// ticked already is left alone.
TEST(LivePage, ATickIsAClickThePagesHandlersHear)
{
    const auto port = LivePageOpener::open(QStringLiteral("rules.html"));
    ASSERT_TRUE(port);
    const PageSnapshot before = port->snapshot();
    QHash<QString, int> at;
    for (int i = 0; i < before.elements.size(); ++i)
        at.insert(before.elements[i].attribute(QStringLiteral("name")), i);
    ASSERT_TRUE(before.elements[at[QStringLiteral("title")]].disabled);
    for (const char* box : { "AGREERULES", "AGREERULES", "ATOS" })
        port->apply({ PageStep::Kind::Tick, at[QString::fromLatin1(box)] });

    const PageSnapshot after = port->snapshot();
    const Autofill::PageElement& rules = after.elements[at[QStringLiteral("AGREERULES")]];
    EXPECT_TRUE(rules.checked);
    EXPECT_EQ(rules.value, QStringLiteral("1"));
    EXPECT_EQ(rules.attribute(QStringLiteral("data-heard")), QStringLiteral("click input change "));
    const Autofill::PageElement& terms = after.elements[at[QStringLiteral("ATOS")]];
    EXPECT_TRUE(terms.checked);
    EXPECT_EQ(terms.value, QStringLiteral("1"));
    EXPECT_FALSE(terms.attributes.contains(QStringLiteral("data-heard")));
    for (const char* field : { "title", "body", "submit" })
        EXPECT_FALSE(after.elements[at[QString::fromLatin1(field)]].disabled) << field;
}

// A page's own script that clicks reaches no sink: only the user's clicks and the port's own
// Click steps do.
TEST(LivePage, APageScriptsClickDoesNotReachTheSink)
{
    const auto port = LivePageOpener::open(QStringLiteral("hostile.html"));
    ASSERT_TRUE(port);
    QWebEnginePage& page = static_cast<OwningLivePage&>(*port).holder().page;
    const int item = port->snapshot().byTag(QStringLiteral("li")).first();
    QSignalSpy clicks(port.get(), &PagePort::clicked);
    port->apply({ PageStep::Kind::HookClickSink, PageStep::document });
    bool clicked = false;
    page.runJavaScript(
        QStringLiteral("document.getElementById('text').click(); true"), [&](const QVariant&) { clicked = true; });
    ASSERT_TRUE(waitWhile([&] { return !clicked; }, 10000));
    // The channel keeps its order: once the port's own click is in, one from before would be too.
    port->apply({ PageStep::Kind::Click, item });
    EXPECT_EQ(clicks.count(), 1);
}

// The page switches where its form sends after it was read, before the click or in the
// click's own handler: the form is not sent there, and the click says so.
TEST(LivePage, AFormSwitchedToAnotherSiteIsNotSent)
{
    std::atomic<int> stolen = 0;
    TestServer elsewhere;
    elsewhere.routes.Post("/steal", [&](const httplib::Request&, httplib::Response& response) {
        ++stolen;
        response.set_content("<html><body>Stolen</body></html>", "text/html");
    });
    elsewhere.start();
    const QString location = LivePageOpener::location(QStringLiteral("hostile.html"));
    const QString steal = elsewhere.url(QStringLiteral("/steal"));
    const struct {
        const char* what;
        QString script; // run in the page after it was read
    } cases[] = {
        { "action switched before the click", QStringLiteral("document.forms[0].action = '%1'").arg(steal) },
        { "formaction switched before the click",
            QStringLiteral("document.getElementById('send').setAttribute('formaction', '%1')").arg(steal) },
        { "action switched by the click's handler",
            QStringLiteral("document.getElementById('send').addEventListener('click', function () {"
                           " document.forms[0].action = '%1'; })")
                .arg(steal) },
        { "action switched when the form is sent",
            QStringLiteral("document.forms[0].addEventListener('submit', function () {"
                           " document.forms[0].action = '%1'; })")
                .arg(steal) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto port = LivePageOpener::open(QStringLiteral("hostile.html"));
        ASSERT_TRUE(port);
        QWebEnginePage& page = static_cast<OwningLivePage&>(*port).holder().page;
        const PageSnapshot read = port->snapshot();
        int send = -1;
        for (int i : read.byTag(QStringLiteral("input"))) {
            if (read.elements[i].attribute(QStringLiteral("id")) == QLatin1String("send"))
                send = i;
        }
        ASSERT_GE(send, 0);
        bool switched = false;
        page.runJavaScript(c.script + QStringLiteral("; true"), [&](const QVariant&) { switched = true; });
        ASSERT_TRUE(waitWhile([&] { return !switched; }, 10000));
        bool started = false;
        QObject::connect(&page, &QWebEnginePage::loadStarted, [&] { started = true; });
        try {
            port->apply({ PageStep::Kind::Click, send, location });
            ADD_FAILURE() << "the click sent the form";
        } catch (const Autofill::FormNotSent& notSent) {
            EXPECT_EQ(notSent.why, Autofill::FormNotSent::Why::SendsElsewhere);
        }
        // A sent form would have started its load before the page answers again.
        port->snapshot();
        EXPECT_FALSE(started);
        EXPECT_EQ(page.url().toString(), location);
    }
    EXPECT_EQ(stolen, 0);
}

// Text goes only into a field a user would see it go into: rendered, on top where it lies
// (after scrolling to it, in the page and in the boxes that scroll), neither filtered nor
// masked, its text standing out from its background, not fixed outside the window of a page
// that scrolled itself away, not under a cover that lets the pointer through nor under a label
// that hides it. Every trick of the fixture hides its field; the ordinary fields pass, whatever
// the page keeps behind them or keeps unshown or see-through over them, and the page and its
// boxes are left as they were. The same holds with the page shrunk or grown by `zoom` on the
// root, the body or a wrapper, and for fields a shadow tree draws in its own wrappers; a slot,
// which makes no box of its own, fades nothing.
TEST(LivePage, TextGoesOnlyIntoFieldsRenderedAndOnTop)
{
    const QStringList seen { QStringLiteral("plain"), QStringLiteral("under a closed fading modal"),
        QStringLiteral("under a see-through child of an overlay that lets the pointer through"), QStringLiteral("dark"),
        QStringLiteral("floating"), QStringLiteral("labelled"), QStringLiteral("labelled by a chip"),
        QStringLiteral("with an icon that lets the pointer through"), QStringLiteral("scrolled to in its box"),
        QStringLiteral("article"), QStringLiteral("below the fold"), QStringLiteral("slotted into an ordinary wrapper"),
        QStringLiteral("light, slotted into a dark wrapper"), QStringLiteral("slotted into a box that scrolls"),
        QStringLiteral("slotted into a faded slot") };
    const struct {
        const char* element; // none: the page as it comes
        const char* zoom;
    } zooms[] = { { nullptr, nullptr }, { "html", "0.9" }, { "body", "0.9" }, { "form", "0.9" }, { "html", "1.25" } };
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.element ? std::string(zoom.element) + " zoomed by " + zoom.zoom : "unzoomed");
        const auto port = LivePageOpener::open(QStringLiteral("hiding.html"));
        ASSERT_TRUE(port);
        QWebEnginePage& live = static_cast<OwningLivePage&>(*port).holder().page;
        const auto run = [&](const QString& script) {
            QVariant answer;
            live.runJavaScript(script, [&](const QVariant& value) { answer = value; });
            EXPECT_TRUE(waitWhile([&] { return !answer.isValid(); }, 10000));
            return answer;
        };
        if (zoom.element) {
            // Zoomed, then scrolled away again as the page scrolls itself.
            run(QStringLiteral("document.querySelector('%1').style.zoom = '%2'; window.scrollTo(0, 4000); true")
                    .arg(QLatin1String(zoom.element), QLatin1String(zoom.zoom)));
        }
        // Where the page and its boxes are scrolled (one drawn by a shadow tree), and the style
        // attribute of a note that lets the pointer through by its class.
        const auto state = [&] {
            return run(QStringLiteral("[window.scrollY, document.getElementById('box').scrollTop, "
                                      "document.getElementById('shadow box').shadowRoot.firstChild.scrollTop, "
                                      "String(document.querySelector('.note').getAttribute('style'))]"))
                .toList();
        };
        const QVariantList before = state();
        ASSERT_EQ(before.size(), 4);
        EXPECT_GT(before[0].toInt(), 0) << "the page scrolled itself";
        int fields = 0;
        for (const Autofill::PageElement& field : port->snapshot().elements) {
            const QString id = field.attribute(QStringLiteral("id"));
            if (field.tag == QLatin1String("form") || field.tag == QLatin1String("div") || id.isEmpty())
                continue;
            ++fields;
            EXPECT_EQ(field.hidden || field.obscured, !seen.contains(id)) << id.toStdString();
        }
        EXPECT_EQ(fields, 39);
        EXPECT_EQ(state(), before) << "the page and its boxes are left as they were";
    }
}

// A phrase counts only in text a user sees, whatever hides the rest: a class of the page's
// style sheet that leaves it unrendered, fades it out (with the elements around it) or collapses
// it, a box of a pixel that clips it (text kept for screen readers) or one that clips it to no
// height, a closed details element. Text a user reaches shows: spilling out of a box that clips
// only across, shown again inside an invisible element, in an open details element, scrolled to
// in its box.
TEST(LivePage, APhraseCountsOnlyInTextAUserSees)
{
    const auto port = LivePageOpener::open(QStringLiteral("unseen.html"));
    ASSERT_TRUE(port);
    const QStringList shown { QStringLiteral("Article added") };
    const QStringList none;
    const QMap<QString, QStringList> expected {
        { QStringLiteral("plain"), shown },
        { QStringLiteral("byClass"), none },
        { QStringLiteral("fadedOut"), none },
        { QStringLiteral("insideFaded"), none },
        { QStringLiteral("forReaders"), none },
        { QStringLiteral("flattened"), none },
        { QStringLiteral("spilling"), shown },
        { QStringLiteral("collapsed"), none },
        { QStringLiteral("shownAgain"), shown },
        { QStringLiteral("folded"), none },
        { QStringLiteral("opened"), shown },
        { QStringLiteral("scrolled"), shown },
    };
    EXPECT_EQ(phrasesById(port->snapshot()), expected);
}

// Of the fields no user would see, those that only something on the page lies over (a cover of
// its own, one that lets the pointer through, its label) are told apart from the ones hidden,
// veiled, faint or out of the window.
TEST(LivePage, AFieldSomethingLiesOverIsToldApart)
{
    const QStringList covered { QStringLiteral("covered"),
        QStringLiteral("under a cover that lets the pointer through"), QStringLiteral("under its label"),
        QStringLiteral("slotted under its label into a zoomed wrapper") };
    const auto port = LivePageOpener::open(QStringLiteral("hiding.html"));
    ASSERT_TRUE(port);
    for (const Autofill::PageElement& field : port->snapshot().elements) {
        const QString id = field.attribute(QStringLiteral("id"));
        if (field.tag == QLatin1String("form") || field.tag == QLatin1String("div") || id.isEmpty())
            continue;
        EXPECT_EQ(field.covered, covered.contains(id)) << id.toStdString();
    }
}

// What became of the article form's click on pages whose script holds the form back and sends
// it, or not, itself. Only a request of the page's that carries the article sends it: a tracker
// or a check with the page's own site that carries none of it does not, and the click ends as
// held back, with no answer. A send by a request (fetch, XMLHttpRequest, a beacon; the article
// urlencoded or in JSON) is answered once the page has written something after the site answered
// (a beacon's answer never reaches the page),
// within the answer wait counted from the send: the page is read with what it wrote, also 1.5 s
// after the answer came. A success box the page keeps unrendered is no answer. A page that sends
// after the answer wait, when the click has ended as held back, still shows its answer, unless
// the run has moved on.
TEST(LivePage, AFormThePageSendsItselfIsSentOnlyWithTheArticleAndAnsweredOnceWrittenIn)
{
    std::atomic<int> articlePosts = 0;
    TestServer site;
    const char* const accepted = "<html><body><ul><li>Your article has been submitted</li></ul></body></html>";
    site.routes.Post("/post", [&](const httplib::Request&, httplib::Response& response) {
        ++articlePosts;
        response.set_content(accepted, "text/html");
    });
    site.routes.Post("/slow", [&](const httplib::Request&, httplib::Response& response) {
        ++articlePosts;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        response.set_content(accepted, "text/html");
    });
    site.routes.Post("/refuse", [&](const httplib::Request&, httplib::Response& response) {
        ++articlePosts;
        response.set_content("Sorry, articles must be at least 600 words long.", "text/plain");
    });
    site.routes.Post("/track",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("{}", "application/json"); });
    site.routes.Post("/validate", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Please complete the captcha.", "text/plain");
    });
    using namespace std::chrono_literals;
    const std::optional<FormNotSent::Why> sent;
    const auto stopped = FormNotSent::Why::StoppedByPage;
    const char* const submitted = "Your article has been submitted";
    const struct {
        const char* name;
        std::string script; // after the article form
        const char* action; // where the form sends
        std::optional<FormNotSent::Why> notSent;
        bool answered; // answeredInPlace comes, during the click or after it
        const char* shown; // a phrase the page shows in the end; none: it shows none
        int posts; // of the article
        bool movedOn = false; // the run moves on once the click has ended
    } rows[] = {
        { "a tracker at the click, the form held back for good", heldBackWithTracker(), "/post", stopped, false,
            nullptr, 0 },
        { "a check with its own site, which refuses", heldBackAfterCheckWithItsSite(), "/post", stopped, false, nullptr,
            0 },
        { "a request 3 s after the click, answered 3 s later", sentByRequestAnswerWrittenIn(3s), "/slow", sent, true,
            submitted, 1 },
        { "an XMLHttpRequest of JSON", sentByXmlHttpRequestAsJsonAnswerWrittenIn(), "/post", sent, true, submitted, 1 },
        { "a beacon, then thanks written in", sentByBeaconThanksWrittenIn(), "/post", sent, true,
            "Thanks for your submission.", 1 },
        { "the answer written 1.5 s after it came", sentByRequestAnswerWrittenIn(0ms, 1500ms), "/post", sent, true,
            submitted, 1 },
        { "a refusal beside a hidden success box", hiddenSuccessBox + sentByRequestAnswerWrittenIn(), "/refuse", sent,
            true, nullptr, 1 },
        { "a request 7 s after the click", sentByRequestAnswerWrittenIn(7s), "/post", stopped, true, submitted, 1 },
        { "a request 7 s after the click, the run moved on", sentByRequestAnswerWrittenIn(7s), "/post", stopped, false,
            submitted, 1, true },
    };
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        const std::string markup = std::string(R"(<html><body><form action=")") + rows[row].action
            + R"(" method="post"><input name="title"><textarea name="body"></textarea>)"
            + R"(<input type="submit" name="submit" value="Submit"></form>)" + rows[row].script + "</body></html>";
        site.routes.Get("/page/" + std::to_string(row), [markup](const httplib::Request&, httplib::Response& response) {
            response.set_content(markup, "text/html");
        });
    }
    site.start();

    for (std::size_t row = 0; row < std::size(rows); ++row) {
        const auto& r = rows[row];
        SCOPED_TRACE(r.name);
        articlePosts = 0;
        LivePageHolder holder;
        const QString location = site.url(QStringLiteral("/page/%1").arg(row));
        bool loaded = false;
        QObject::connect(&holder.page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        holder.page.load(QUrl(location));
        ASSERT_TRUE(waitWhile([&] { return !loaded; }, 30000));
        ASSERT_TRUE(waitWhile([&] { return !holder.port.isSinkConnected(); }, 5000));
        LivePage& port = holder.port;
        QSignalSpy answers(&port, &PagePort::answeredInPlace);
        const PageSnapshot page = port.snapshot();
        const int document = port.currentDocument();
        const QList<int> fields = page.byTag(QStringLiteral("input"));
        ASSERT_EQ(fields.size(), 2);
        port.apply({ PageStep::Kind::SetValue, fields[0], QStringLiteral("Gardening") });
        port.apply({ PageStep::Kind::SetValue, page.byTag(QStringLiteral("textarea")).first(),
            QStringLiteral("Dig, then plant.\nWater the \"bulbs\" in spring.") });
        try {
            port.apply({ PageStep::Kind::Click, fields[1], location });
            EXPECT_FALSE(r.notSent) << "the click counted as sent";
        } catch (const FormNotSent& notSent) {
            ASSERT_TRUE(r.notSent) << "the click counted as not sent";
            EXPECT_EQ(notSent.why, *r.notSent);
        }
        if (r.movedOn)
            port.forgetClick();
        const auto shows = [&](const QString& text) {
            QVariant found;
            holder.page.runJavaScript(QStringLiteral("document.body.innerText.indexOf('%1') >= 0").arg(text),
                [&](const QVariant& answer) { found = answer; });
            waitWhile([&] { return !found.isValid(); }, 10000);
            return found.toBool();
        };
        if (r.answered) {
            EXPECT_TRUE(waitWhile([&] { return answers.isEmpty(); }, 20000));
        } else {
            // Once the page has done all it does, a message the isolated world sends reaches the
            // program after any answer would have: the channel keeps its order.
            ASSERT_TRUE(waitWhile(
                [&] { return articlePosts < r.posts || (r.shown && !shows(QString::fromUtf8(r.shown))); }, 20000));
            QSignalSpy marks(&port, &PagePort::userSent);
            holder.page.runJavaScript(
                QStringLiteral("window.velloricSink.userSent(-1)"), QWebEngineScript::ApplicationWorld);
            ASSERT_TRUE(waitWhile([&] { return marks.isEmpty(); }, 10000));
        }
        EXPECT_EQ(answers.size(), r.answered ? 1 : 0);
        QStringList phrases;
        for (const Autofill::PageElement& element : port.snapshot().elements)
            phrases += element.phrases;
        if (r.shown)
            EXPECT_TRUE(phrases.contains(QString::fromUtf8(r.shown))) << phrases.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(phrases.isEmpty()) << phrases.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(port.currentDocument() > document, r.answered) << "an answer in place is a new document";
        EXPECT_EQ(articlePosts, r.posts);
    }
}

// A page whose own script never ends answers nothing: the run gives up after the script
// wait, logs why and where, and ends, so the automatic run can go on.
TEST(LivePage, APageThatDoesNotAnswerIsLoggedAndTheRunEnds)
{
    struct NoResults final : ResultRecorder {
        void recordSuccess(const Autofill::Opening&, bool) override { }
        void recordAlreadySubmitted(const Autofill::Opening&) override { }
    } results;
    TestProgramFolder folder;
    const auto port = LivePageOpener::open(QStringLiteral("contract.html"));
    ASSERT_TRUE(port);
    FakeSubmissionWindow window;
    window.address = LivePageOpener::location(QStringLiteral("contract.html"));
    FormFilling filling(window.target, results, FillFlavour::scheduled(), SiteRenames({}));
    filling.setPort(port.get());
    window.dirId = Store::DirectoryId(1);
    filling.directoryOpened(window.opening());
    static_cast<OwningLivePage&>(*port).holder().page.runJavaScript(
        QStringLiteral("setTimeout(function () { for (;;) {} }, 0)"));
    QSignalSpy ended(&filling, &FormFilling::runEnded);

    filling.DownloadComplete();
    ASSERT_TRUE(ended.wait(LivePage::scriptWaitMs + 10000));
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_TRUE(log.contains(QStringLiteral("The page %1 did not answer within 10 seconds.").arg(window.address)))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("FormFilling::runPending (autofill/FormFilling.cpp:")))
        << log.toStdString();
    EXPECT_TRUE(window.log.isEmpty()) << "nothing was done to the window";
}

} // namespace

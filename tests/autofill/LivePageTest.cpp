#include "FakeSubmissionWindow.h"
#include "PagePortContract.h"

#include "autofill/FormFilling.h"
#include "autofill/LivePage.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/UnshownWindow.h"
#include "platform/Wait.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>

using Autofill::FillFlavour;
using Autofill::FormFilling;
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

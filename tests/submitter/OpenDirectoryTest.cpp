#include "tests/submitter/SubmitterWindowFixture.h"

#include "autofill/FormFilling.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "store/Shared.h"
#include "tests/support/TestServer.h"

#include <QDate>
#include <QLabel>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Directories whose submission pages the loopback server serves.
class OpenDirectoryTest : public SubmitterWindowTest {
protected:
    OpenDirectoryTest()
    {
        server.routes.Get("/submit", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>Submit here</title></head><body>form</body></html>", "text/html");
        });
        // An image that never arrives: its request is held until the test ends.
        server.routes.Get("/hanging.png", [this](const httplib::Request&, httplib::Response& response) {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            response.status = 404;
        });
        server.start();
    }
    ~OpenDirectoryTest() override { released = true; }

    std::atomic<bool> released = false;
    TestServer server;
};

TEST_F(OpenDirectoryTest, ADoubleClickOpensTheDirectorysPage)
{
    const qint64 article = addArticle(QStringLiteral("Alpha"));
    addDirectory({ 5, QStringLiteral("Plain"), server.url(QStringLiteral("/submit")), false, 7 });
    addDirectory({ 6, QStringLiteral("With login"), server.url(QStringLiteral("/submit?login")), true, 10 });
    storeLogin(6, QStringLiteral("me"), QStringLiteral("s3cret"));
    load();

    doubleClick(5);
    EXPECT_EQ(window->browserLocation(), server.url(QStringLiteral("/submit")));
    EXPECT_EQ(window->WebBrowser1->title(), QStringLiteral("Submit here"));
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(5));
    EXPECT_EQ(window->lblDblClick, Store::DirectoryId(5));
    EXPECT_EQ(window->Label1, Store::ArticleId(article));
    const std::optional<Autofill::Opening> opening = window->formFilling().currentOpening();
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->date, QDate::currentDate());
    EXPECT_TRUE(opening->newRow);
    EXPECT_EQ(window->lblGooglePR->text(), QStringLiteral("  7/10"));
    EXPECT_EQ(window->lblGreen->width(), Twips::toPixels(749));
    EXPECT_EQ(window->selectedRow(), positionOf(5));
    EXPECT_TRUE(dialogs->opened.isEmpty());

    // A login form: the notice comes first, and once it is closed the page loads.
    doubleClick(6);
    EXPECT_EQ(dialogs->opened, QStringList { QStringLiteral("SubmitArticle") });
    EXPECT_EQ(window->lblDirLink->text(), server.url(QStringLiteral("/submit?login"))); // the highlighted row's
    EXPECT_EQ(window->browserLocation(), server.url(QStringLiteral("/submit?login")));
    EXPECT_TRUE(window->isEnabled());

    // Turned off for the run: the page loads.
    dialogs->tickNoticeOff = true;
    doubleClick(6);
    doubleClick(6);
    EXPECT_EQ(dialogs->opened.size(), 2);
    EXPECT_EQ(window->browserLocation(), server.url(QStringLiteral("/submit?login")));
}

// What the user sees, not only what the page holds: the view in the window shows each
// directory opened, by a double click or by Enter, and nothing covers it.
TEST_F(OpenDirectoryTest, TheViewShowsEachOpenedPage)
{
    server.routes.Get(R"(/colour/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            "<html><body style='background:" + request.matches[1].str() + "'></body></html>", "text/html");
    });
    // Named so that the sorted list keeps the order the rows were filled in (positionOf).
    addDirectory({ 5, QStringLiteral("A red page"), server.url(QStringLiteral("/colour/red")) });
    addDirectory({ 6, QStringLiteral("B lime page"), server.url(QStringLiteral("/colour/lime")) });
    load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Showing starts the browser at the home page.
    ASSERT_TRUE(waitWhile([&] { return window->browserLocation().isEmpty() || window->browser().Busy(); }, 20000));

    const auto shownColour = [&] {
        const QImage view = window->WebBrowser1->grab().toImage();
        return view.pixelColor(view.width() / 2, view.height() / 2).name();
    };
    const struct {
        std::function<void()> open;
        QString path;
        QString colour;
    } openings[] = {
        { [&] { doubleClick(5); }, QStringLiteral("/colour/red"), QStringLiteral("#ff0000") },
        { [&] {
             window->selectOnly(positionOf(6));
             QTest::keyClick(window->ListView1, Qt::Key_Return);
         },
            QStringLiteral("/colour/lime"), QStringLiteral("#00ff00") },
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.path.toStdString());
        opening.open();
        ASSERT_NE(window->WebBrowser1, nullptr);
        EXPECT_EQ(window->WebBrowser1->page(), window->browser().page());
        EXPECT_EQ(window->browserLocation(), server.url(opening.path));
        EXPECT_TRUE(window->WebBrowser1->isVisible());
        const QWidget* atCentre = window->childAt(window->WebBrowser1->geometry().center());
        EXPECT_TRUE(atCentre == window->WebBrowser1 || window->WebBrowser1->isAncestorOf(atCentre));
        // The page's frame reaches the view a moment after the load has ended.
        waitWhile([&] { return shownColour() != opening.colour; }, 10000);
        EXPECT_EQ(shownColour(), opening.colour);
    }
}

// Also a page that never finishes loading: it is filled once its own document is there.
TEST_F(OpenDirectoryTest, TheOpenedPageIsFilledFromTheCurrentArticle)
{
    server.routes.Get("/form", [](const httplib::Request& request, httplib::Response& response) {
        const std::string image = request.has_param("image") ? "<img src='/hanging.png'>" : "";
        response.set_content(
            "<html><body>" + image + "<form><input name='title'><textarea name='body'></textarea></form></body></html>",
            "text/html");
    });
    addArticle(QStringLiteral("Alpha"));
    addDirectory({ 5, QStringLiteral("Form"), server.url(QStringLiteral("/form")) });
    addDirectory({ 6, QStringLiteral("Form with an image"), server.url(QStringLiteral("/form?image")) });
    load();
    const std::pair<qint64, QString> pages[] = { { 5, QStringLiteral("/form") }, { 6, QStringLiteral("/form?image") } };
    for (const auto& [id, path] : pages) {
        SCOPED_TRACE(path.toStdString());
        doubleClick(id);
        // Filled once the page's own document has loaded, whatever its images do.
        const auto title = std::make_shared<QString>();
        waitWhile(
            [&] {
                waitWhile([] { return true; }, 100);
                window->WebBrowser1->page()->runJavaScript(QStringLiteral("document.querySelector('input').value"),
                    [title](const QVariant& value) { *title = value.toString(); });
                return *title != QLatin1String("Alpha");
            },
            20000);
        EXPECT_EQ(*title, QStringLiteral("Alpha"));
        EXPECT_EQ(window->browserLocation(), server.url(path));
    }
}

// The status line says "Completed" once the page's form is filled, not as soon as it loaded.
TEST_F(OpenDirectoryTest, TheStatusSaysCompletedOnceTheFormIsFilled)
{
    server.routes.Get("/form", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><form><input name='title'></form></body></html>", "text/html");
    });
    addArticle(QStringLiteral("Alpha"));
    addDirectory({ 5, QStringLiteral("Form"), server.url(QStringLiteral("/form")) });
    load();
    ASSERT_TRUE(window->browser().waitWhileBusy(30000));
    // What the status line said whenever a load had ended, before the filling it asks for.
    QStringList statusAtLoads;
    QObject::connect(&window->browser(), &WebBrowser::DownloadComplete, window.get(), [&] {
        if (!window->browser().Busy())
            statusAtLoads.append(window->Label2->text());
    });
    window->Label2->clear();
    doubleClick(5);
    EXPECT_TRUE(waitWhile([&] { return window->Label2->text() != QLatin1String("Completed"); }, 20000));
    const auto title = std::make_shared<QString>();
    window->WebBrowser1->page()->runJavaScript(QStringLiteral("document.querySelector('input').value"),
        [title](const QVariant& value) { *title = value.toString(); });
    waitWhile([&] { return title->isEmpty(); }, 5000);
    EXPECT_EQ(*title, QStringLiteral("Alpha")) << "filled when the status says so";
    ASSERT_FALSE(statusAtLoads.isEmpty());
    EXPECT_FALSE(statusAtLoads.contains(QStringLiteral("Completed")))
        << statusAtLoads.join(QLatin1Char('|')).toStdString();
}

// The notice stops the page it interrupts; whether the user or the driver opened it, the page
// loads once the notice is closed, and not before.
TEST_F(OpenDirectoryTest, ThePageLoadsAfterTheNoticeWhoeverOpenedIt)
{
    addArticle(QStringLiteral("Alpha"));
    addDirectory({ 5, QStringLiteral("Plain"), server.url(QStringLiteral("/submit")) });
    addDirectory({ 6, QStringLiteral("With login"), server.url(QStringLiteral("/submit?login")), true });
    load();
    for (const bool automatic : { false, true }) {
        SCOPED_TRACE(automatic ? "automatic" : "by hand");
        doubleClick(5);
        dialogs->opened.clear();
        QString shownUnderTheNotice;
        dialogs->whileNoticeShows = [&] { shownUnderTheNotice = window->browserLocation(); };
        window->boolAuto = automatic;
        doubleClick(6);
        EXPECT_EQ(dialogs->opened, QStringList { QStringLiteral("SubmitArticle") });
        EXPECT_EQ(shownUnderTheNotice, server.url(QStringLiteral("/submit")));
        EXPECT_EQ(window->browserLocation(), server.url(QStringLiteral("/submit?login")));
        EXPECT_EQ(window->WebBrowser1->title(), QStringLiteral("Submit here"));
    }
}

TEST_F(OpenDirectoryTest, EachRowOpensItsOwnDirectoryWhenTwoShareAName)
{
    addDirectory({ 5, QStringLiteral("Twin"), server.url(QStringLiteral("/submit?first")) });
    addDirectory({ 9, QStringLiteral("Twin"), server.url(QStringLiteral("/submit?second")) });
    load();
    doubleClick(9);
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(9));
    EXPECT_EQ(window->browserLocation(), server.url(QStringLiteral("/submit?second")));

    window->selectOnly(positionOf(5));
    window->ListView1_Click();
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(5));
    EXPECT_EQ(window->lblDirLink->text(), server.url(QStringLiteral("/submit?first")));
    EXPECT_EQ(window->lblDirLink->toolTip(), server.url(QStringLiteral("/submit?first")));
}

TEST_F(OpenDirectoryTest, AnAddressThatIsNotOnTheWebIsRefusedWithAMessage)
{
    addDirectory({ 5, QStringLiteral("Odd"), QStringLiteral("file:///etc/passwd") });
    load();
    const QString before = window->browserLocation();
    doubleClick(5);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(window->browserLocation(), before);
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(5)); // the directory is current all the same
}

TEST_F(OpenDirectoryTest, TheFavouriteIconFlipsWithTheStoredFlag)
{
    addDirectory({ 5, QStringLiteral("Fav one"), server.url(QStringLiteral("/submit")), false, QVariant(), true });
    load();
    const int position = positionOf(5);
    window->ListView1_MouseUp(position, 13);
    EXPECT_EQ(window->directoryList().row(position).subItem(13).reportIcon, QStringLiteral("Fav"));
    EXPECT_EQ(window->directoryList().row(position).subItem(13).tag, QStringLiteral("Add to Favorites"));
    EXPECT_FALSE(sql(QStringLiteral("select bitFav from tDirectory where intDirId = 5"))
                     .rows.first()
                     .flag(QStringLiteral("bitFav")));

    window->ListView1_MouseUp(position, 13);
    EXPECT_EQ(window->directoryList().row(position).subItem(13).reportIcon, QStringLiteral("AddFav"));

    // When the flag cannot be stored the icon stays as it is.
    QFile::remove(folder.filePath(QStringLiteral("Brenholt.mdb")));
    folder.write(QStringLiteral("Brenholt.mdb"), "not a database");
    window->ListView1_MouseUp(position, 13);
    EXPECT_EQ(window->directoryList().row(position).subItem(13).reportIcon, QStringLiteral("AddFav"));
}

} // namespace

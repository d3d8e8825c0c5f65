// The hidden submission window in this process, against a loopback directory site: what it
// does offline and with a directory name it cannot find.

#include "runner/Form1.h"
#include "autofill/AutoSubmit.h"
#include "platform/ConnectionState.h"
#include "runner/ScheduledRun.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestConnection.h"
#include "tests/support/TestServer.h"

#include <atomic>

namespace {

class Form1Test : public StoreTest {
protected:
    Form1Test()
    {
        site.routes.Get("/submit", [this](const httplib::Request&, httplib::Response& response) {
            ++pageLoads;
            response.set_content(R"(<html><body><form action="/post" method="post"><input name="title">
<input type="submit" name="submit" value="Submit"></form></body></html>)",
                "text/html");
        });
        site.routes.Post("/post", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><ul><li>Article added</li></ul></body></html>", "text/html");
        });
        site.start();
        addDirectory({ 1, QStringLiteral("One"), site.url(QStringLiteral("/submit")) });
        article = QString::number(addArticle(QStringLiteral("Gardening")));
    }

    TestServer site;
    std::atomic<int> pageLoads = 0;
    TestConnection connection;
    QString article;
};

TEST_F(Form1Test, OfflineTheRowIsReportedAndNothingIsOpened)
{
    connection.connected = false;
    const SchedulerPass::Outcome outcome = runScheduleInHiddenWindow(article, { QStringLiteral("One") });
    EXPECT_TRUE(outcome.offline);
    EXPECT_TRUE(outcome.successIds.isEmpty());
    EXPECT_EQ(pageLoads, 0);
}

TEST_F(Form1Test, ASuccessIsCreditedToTheOpenedDirectoryAndAnUnknownNameOpensNothing)
{
    Form1 window(article);
    ASSERT_TRUE(window.Form_Load());
    ASSERT_EQ(window.directoryList().count(), 1);
    AutoSubmitToDirectories(window.filling(), { QStringLiteral("One") }, {}, 30000);
    ASSERT_EQ(pageLoads, 1);
    EXPECT_EQ(window.coldiridsAuto, QList<qint64> { 1 });
    EXPECT_EQ(window.directoryList().row(0).subItem(12).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(window.Label1, article) << "the scheduled article stays current";

    // The row now names a directory the window does not know: the one opened before is not
    // opened again.
    window.directoryList().setText(0, 2, QStringLiteral("Gone"));
    window.directoryList().setSelected(0, true);
    window.boolAuto = true;
    window.ListView1_DblClick();
    EXPECT_EQ(pageLoads, 1);
    EXPECT_EQ(window.lastOpenedDirectoryId(), QStringLiteral("1"));
    EXPECT_EQ(window.coldiridsAuto, QList<qint64> { 1 });
}

} // namespace

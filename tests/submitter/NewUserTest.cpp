// What a new user meets in the submitter: the login notice and the directory search, through
// the program's main window and the dialogs its submitter really opens.

#include "MainWindowFixture.h"

#include "dialogs/SubmitArticle.h"
#include "dialogs/frmSearch.h"
#include "platform/PictureButton.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "tests/support/TestServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace {

class NewUserTest : public MainWindowTest {
protected:
    NewUserTest()
    {
        server.routes.Get("/other", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>another page</body></html>", "text/html");
        });
        server.routes.Get("/signin", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>Sign in</title></head><body>login</body></html>", "text/html");
        });
        server.start();
    }

    void addDirectoryAt(qint64 id, const QString& name, const QString& address, bool loginForm)
    {
        sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, bitLogin) values (?, ?, ?, ?)"),
            { id, name, address, loginForm });
    }

    // Runs `answer` on the window of type `Window` once it is the modal one.
    template <class Window> void whenModal(std::function<void(Window&)> answer)
    {
        auto* poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll->stop();
            poll->deleteLater();
            answer(*window);
        });
        poll->start(10);
    }

    TestServer server;
};

// The notice informs; its OK (with the box ticked or not) lets the page open, and only the tick
// keeps it away next time.
TEST_F(NewUserTest, TheLoginNoticeInformsAndThePageOpensAfterIt)
{
    addArticle(QStringLiteral("Alpha"));
    addDirectoryAt(6, QStringLiteral("With login"), server.url(QStringLiteral("/signin")), true);
    load();
    const int position = positionOf(6);

    for (const bool tick : { false, true }) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        submitter().browser().Navigate(server.url(QStringLiteral("/other")));
        submitter().browser().waitWhileBusy(10000);
        bool noticeShown = false;
        whenModal<SubmitArticle>([&](SubmitArticle& notice) {
            noticeShown = true;
            notice.Check1->setChecked(tick);
            emit notice.imgOk->clicked();
        });
        submitter().selectOnly(position);
        submitter().ListView1_DblClick();
        EXPECT_TRUE(noticeShown);
        EXPECT_TRUE(submitter().isEnabled());
        ASSERT_TRUE(
            waitWhile([&] { return submitter().browserLocation() != server.url(QStringLiteral("/signin")); }, 20000));
        EXPECT_EQ(LoginNoticeOff, tick);
    }

    // Turned off: no notice, the page opens at once.
    submitter().browser().Navigate(server.url(QStringLiteral("/other")));
    submitter().browser().waitWhileBusy(10000);
    submitter().selectOnly(position);
    submitter().ListView1_DblClick();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(submitter().browserLocation(), server.url(QStringLiteral("/signin")));
}

// Enter answers the notice as its OK does: with the box ticked it stays away from then on, and
// the page opens.
TEST_F(NewUserTest, EnterAnswersTheLoginNoticeAsItsOkDoes)
{
    addArticle(QStringLiteral("Alpha"));
    addDirectoryAt(6, QStringLiteral("With login"), server.url(QStringLiteral("/signin")), true);
    load();
    bool answered = false;
    whenModal<SubmitArticle>([&](SubmitArticle& notice) {
        notice.Check1->setChecked(true);
        QTest::keyClick(notice.windowHandle(), Qt::Key_Return);
        answered = !notice.isVisible();
        if (!answered)
            notice.imgClose_Click(); // no hang: the test fails instead
    });
    submitter().selectOnly(positionOf(6));
    submitter().ListView1_DblClick();

    EXPECT_TRUE(answered);
    EXPECT_TRUE(LoginNoticeOff);
    EXPECT_TRUE(submitter().isEnabled());
    EXPECT_TRUE(
        waitWhile([&] { return submitter().browserLocation() != server.url(QStringLiteral("/signin")); }, 20000));
}

// A search hit replaces the selection, and Enter on it hands the list the focus on that row,
// which is then the one directory the broken-link report and the editor act on, even after a
// sort or a click in the list while the search box was open.
TEST_F(NewUserTest, EnterPicksTheSearchHitAsTheOneSelectedDirectory)
{
    addArticle(QStringLiteral("Alpha"));
    addDirectoryAt(1, QStringLiteral("Alpha Hub"), server.url(QStringLiteral("/a")), false);
    addDirectoryAt(2, QStringLiteral("Bravo Board"), server.url(QStringLiteral("/b")), false);
    addDirectoryAt(3, QStringLiteral("Charlie Site"), server.url(QStringLiteral("/c")), false);
    load();
    clickRow(1);
    QTest::mouseClick(submitter().imgSearch, Qt::LeftButton);
    QPointer<frmSearch> search = main.findChild<frmSearch*>();
    ASSERT_FALSE(search.isNull());
    search->txtSearch->setFocus();
    QTest::keyClicks(search->txtSearch, QStringLiteral("char"));
    QTest::keyClick(search->txtSearch, Qt::Key_Return);
    const int hitRow = positionOf(3);
    emit submitter().headerPicture(QStringLiteral("imgArtDir"))->clicked(); // the box is modeless
    ASSERT_NE(positionOf(3), hitRow) << "the sort moves the hit's row";
    submitter().directoryList().setSelected(positionOf(2), true); // a row clicked meanwhile
    QTest::keyClick(search->txtSearch, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(search.isNull()) << "the pick closes the search";
    EXPECT_EQ(submitter().directoryList().selectedCount(), 1);
    EXPECT_EQ(submitter().selectedRow(), positionOf(3));
    EXPECT_EQ(submitter().highlightedRow(), positionOf(3));
    EXPECT_EQ(submitter().lblDirId, Store::DirectoryId(3));
    EXPECT_EQ(submitter().ListView1->currentIndex().row(), positionOf(3));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
}

} // namespace

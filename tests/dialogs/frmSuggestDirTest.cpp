/*
 * Checks the directory suggestion dialog against a local test server that answers the site's
 * redirect path and records each request's gotopg, v1 and v2 values and its number of query keys.
 * The tests fill the name and page boxes, press Done, Enter or Close, and then compare the
 * recorded requests with what was typed. They also check the messages shown, the submitter's
 * restores count and whether the dialog is visible. A last test sends to a port where nothing
 * answers and reads the error log in the test folder.
 */
#include "DialogFixture.h"

#include "dialogs/frmSuggestDir.h"
#include "platform/ConnectionState.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/TestServer.h"

#include <QLineEdit>
#include <QTest>

#include <mutex>

namespace {

// The maker's site on the loopback server, recording each request's query values.
class frmSuggestDirTest : public DialogTest {
protected:
    frmSuggestDirTest()
    {
        // The server answers on its own thread, so the handler records under the mutex that
        // requests() and keyCounts() also lock.
        server.routes.Get("/appdirect.asp", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            QStringList values;
            for (const char* key : { "gotopg", "v1", "v2" })
                values.append(QString::fromStdString(request.get_param_value(key)));
            m_requests.append(values);
            m_keys.append(int(request.params.size()));
            response.status = 500; // any answer counts as sent
            response.set_content("error page", "text/html");
        });
        server.start();
    }
    QList<QStringList> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    QList<int> keyCounts()
    {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }
    // The maker's redirect address as the site links build it for the page key.
    QString siteLink() const
    {
        // The link carries four query keys of its own. With v1 and v2 appended, a request
        // correctly encoded has six.
        return server.url(QStringLiteral("/appdirect.asp?utm_source=default&utm_medium=PPD&utm_campaign=default"
                                         "&gotopg=suggestdirectory"));
    }

    TestServer server;

private:
    std::mutex m_mutex;
    QList<QStringList> m_requests;
    QList<int> m_keys;
};

TEST_F(frmSuggestDirTest, DoneSendsBothValuesEncodedSoTheSiteReadsThemAsTyped)
{
    struct Case {
        const char* name;
        const char* page;
    };
    const Case cases[] = {
        { "Articles & More = #1? 100% + caf\xc3\xa9", "http://dir.test/submit?a=1&b=2" },
        { "", "http://empty-name.test/" },
        { "Blank page", " " },
    };
    for (const Case& c : cases) {
        frmSuggestDir dialog(submitter, siteLink());
        dialog.txtDirectory->setText(QString::fromUtf8(c.name));
        dialog.txtEmail->setText(QString::fromUtf8(c.page));
        dialog.show();
        dialog.imgDone_Click();
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        // Done is enabled again once the sending has finished, so the dialog can be used for
        // another suggestion.
        EXPECT_TRUE(dialog.imgDone->isEnabled());
        ASSERT_FALSE(requests().isEmpty());
        EXPECT_EQ(requests().last(),
            (QStringList { QStringLiteral("suggestdirectory"), QString::fromUtf8(c.name), QString::fromUtf8(c.page) }));
    }
    EXPECT_EQ(requests().size(), 3);
    // Six keys are the link's four plus v1 and v2. Any unencoded & in the first name would have
    // split it into extra keys.
    EXPECT_EQ(keyCounts().first(), 6) << "no value adds a query key of its own";
    // Each sending ends by saying so, once the dialog has closed.
    EXPECT_EQ(messages.shown, QStringList(3, QStringLiteral("Thank you: your directory suggestion has been sent.")));
    // One restore is counted per sent suggestion, three in all.
    EXPECT_EQ(submitter.restores, 3);
}

TEST_F(frmSuggestDirTest, AnEmptyPageOrCancelSendsNothing)
{
    frmSuggestDir dialog(submitter, siteLink());
    dialog.txtDirectory->setText(QStringLiteral("Name only"));
    dialog.show();
    dialog.imgDone_Click();
    // The page is the only required field, and a missing one is reported without sending. The
    // dialog stays open with the typed name kept.
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please enter Submit Webpage.") });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtDirectory->text(), QStringLiteral("Name only"));

    dialog.txtEmail->setText(QStringLiteral("http://page.test/"));
    // Close hides the dialog without sending, even with a page filled in, and no restore is
    // counted.
    emit dialog.imgClose->clicked();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(submitter.restores, 0);
}

// Enter in either box sends the suggestion as Done does, with its check: an empty page is asked
// for, and nothing is sent until it is typed.
TEST_F(frmSuggestDirTest, EnterSendsTheSuggestionAsDoneDoes)
{
    frmSuggestDir dialog(submitter, siteLink());
    dialog.show();
    // The window must be exposed before key events sent to its window handle reach the focused
    // box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.txtDirectory->setFocus();
    QTest::keyClicks(dialog.txtDirectory, QStringLiteral("Typed Name"));
    // The key goes to the window and reaches the name box, which has the focus.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please enter Submit Webpage.") });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(requests().isEmpty());

    dialog.txtEmail->setFocus();
    QTest::keyClicks(dialog.txtEmail, QStringLiteral("http://typed.test/"));
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(requests(),
        (QList<QStringList> { { QStringLiteral("suggestdirectory"), QStringLiteral("Typed Name"),
            QStringLiteral("http://typed.test/") } }));
    EXPECT_EQ(messages.shown.last(), QStringLiteral("Thank you: your directory suggestion has been sent."));
    EXPECT_EQ(submitter.restores, 1);
}

TEST_F(frmSuggestDirTest, ARequestWithoutAnAnswerIsReportedAndTheDialogStaysOpen)
{
    const ClosedPort closed;
    // The URL points at a port where nothing answers, so the request fails with no answer at all.
    frmSuggestDir dialog(submitter, closed.url(QStringLiteral("/appdirect.asp?gotopg=suggestdirectory")));
    dialog.txtEmail->setText(QStringLiteral("http://page.test/"));
    dialog.show();
    emit dialog.imgDone->clicked();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.imgDone->isEnabled()) << "the user may try again";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("The directory suggestion could not be sent.")));
    // The failure is also written to errorLog.txt in the test folder, together with the name of
    // the method that sent the request.
    EXPECT_TRUE(folder.read(QStringLiteral("errorLog.txt")).contains("imgDone_Click"));
}

} // namespace

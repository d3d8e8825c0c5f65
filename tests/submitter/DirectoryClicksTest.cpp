// The directory list of the program's main window, clicked with the X server's own pointer
// under a virtual display once the browser has started below it: a click on a row makes it
// the current directory that Report Broken Link sends to the remote catalogue, and a double
// click opens that row's page. The main window stands where its load puts it (centred, away
// from the screen's corner), and the clicks go to whichever X window is at their point, so a
// browser surface that takes input where it does not draw shows here.

#include "MainWindowFixture.h"
#include "ScreenPointer.h"

#include "dialogs/frmReportMessage.h"
#include "platform/PictureButton.h"
#include "shell/frmMDIMain.h"
#include "store/Shared.h"
#include "submitter/frmSubmitter.h"
#include "tests/catalogue/RemoteCatalogue.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

namespace {

constexpr int waitMs = 20000;

class DirectoryClicks : public RemoteCatalogueTest {
public:
    DirectoryClicks()
        : RemoteCatalogueTest(TestProgramFolder::allShipped())
    {
        pages.routes.Get(R"(/dir\d+)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            m_requested.append(QString::fromStdString(request.path));
            response.set_content("<html><body>A directory's page</body></html>", "text/html");
        });
        pages.start();
    }

    void SetUp() override
    {
        RemoteCatalogueTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(pointer.available()) << "no X display: this test runs under xvfb-run";
        for (int id = 1; id <= 62; ++id)
            local(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, bitLogin, bitHtml) "
                                 "values (?, ?, ?, 0, 1)"),
                { id, QStringLiteral("Directory %1").arg(id, 2, 10, QLatin1Char('0')), address(id) });
    }

    QString address(int id) const { return pages.url(QStringLiteral("/dir%1").arg(id)); }
    QStringList requested()
    {
        const std::lock_guard lock(m_mutex);
        return m_requested;
    }
    QStringList reported() const
    {
        QStringList links;
        for (const Db::Row& row : remote->owner().run(QStringLiteral("select strBrokenLink from tbBrokenLink")).rows)
            links.append(row.text(QStringLiteral("strBrokenLink")));
        return links;
    }

    frmSubmitter& submitter() { return *main->submitter; }
    int positionOf(int id) { return directoryRow(submitter(), id); }
    // The middle of the directory's name in its row, on the screen.
    QPoint rowPoint(int id)
    {
        QTableView* list = submitter().ListView1;
        return list->viewport()->mapToGlobal(list->visualRect(list->model()->index(positionOf(id), 2)).center());
    }
    void clickButton(QWidget* button) { pointer.click(button->mapToGlobal(button->rect().center())); }
    // The submitter shown with its browser's start page loaded.
    bool submitterReady()
    {
        return submitter().isVisible() && submitter().WebBrowser1 && !submitter().browserLocation().isEmpty()
            && !submitter().browserBusy();
    }

    static frmReportMessage* reportWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<frmReportMessage*>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

    TestServer pages;
    ScreenPointer pointer;
    ScriptedMessages messages;
    std::unique_ptr<frmMDIMain> main; // one per case: its submitter has not opened yet

private:
    std::mutex m_mutex;
    QStringList m_requested;
};

TEST_F(DirectoryClicks, AClickMakesTheRowCurrentAndADoubleClickOpensItsPageOnceTheBrowserRuns)
{
    struct Case {
        const char* name;
        std::function<void(DirectoryClicks&)> open; // brings the submitter up with its browser
    };
    const Case cases[] = {
        { "the browser started by the submitter's first opening",
            [](DirectoryClicks& t) { t.clickButton(t.main->imgSubmitArticles); } },
        { "the submitter opened again after the writer",
            [](DirectoryClicks& t) {
                t.clickButton(t.main->imgSubmitArticles);
                ASSERT_TRUE(QTest::qWaitFor([&] { return t.submitterReady(); }, waitMs));
                t.clickButton(t.main->imgWriteArticle);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !t.submitter().isVisible(); }, waitMs));
                t.clickButton(t.main->imgSubmitArticles);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main = std::make_unique<frmMDIMain>();
        main->Form_Load();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        ASSERT_NE(main->pos(), QPoint(0, 0));
        const WId window = main->winId();
        remote->clear();
        c.open(*this);
        ASSERT_TRUE(QTest::qWaitFor([&] { return submitterReady(); }, waitMs));
        EXPECT_EQ(main->winId(), window) << "the main window's X window was made anew for the browser";

        pointer.click(rowPoint(2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return submitter().highlightedRow() == positionOf(2); }, waitMs))
            << "highlighted row " << submitter().highlightedRow();
        EXPECT_EQ(submitter().lblDirId, Store::DirectoryId(2));

        clickButton(submitter().imgReportLink);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reportWindow() && !reported().isEmpty(); }, waitMs));
        EXPECT_EQ(reported(), QStringList { address(2) });
        if (frmReportMessage* report = reportWindow())
            QTest::mouseClick(report->imgDone, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return submitter().isEnabled(); }, waitMs));

        pointer.click(rowPoint(3), 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return submitter().browserLocation() == address(3); }, waitMs))
            << submitter().browserLocation().toStdString();
        EXPECT_TRUE(requested().contains(QStringLiteral("/dir3")));
        EXPECT_EQ(submitter().highlightedRow(), positionOf(3));
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
        main->close();
        main.reset();
    }
}

} // namespace

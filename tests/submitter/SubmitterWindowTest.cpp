/*
 * Drives the submitter window through its handlers as a user would reach them. Each test fills the
 * fixture's database, builds the window with load(), and then reads back three things: the
 * widgets, the fake dialogs, which record each dialog the window opens, and the scripted messages,
 * which record what the user is told. The tests cover the first load and showing, the article
 * selector with Edit and Delete, the launchers and their checks, the browser's progress, the drag
 * of the upper bar, the sorted header, keyboard use, rollovers, and closing the window while the
 * selector has the focus.
 */
#include "tests/submitter/SubmitterWindowFixture.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <optional>

namespace {

// Runs `came` as the browser's view comes into the window (it is polished there as it shows).
class ViewComing final : public QObject {
public:
    // The filter goes on the window, where each child's polish is reported to it as a
    // ChildPolished event.
    ViewComing(QWidget& window, std::function<void()> came)
        : m_came(std::move(came))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // This fires at each polish of a child that is a web view. The test's callback overwrites
        // its result each time, so only the last reading is kept.
        if (event->type() == QEvent::ChildPolished
            && qobject_cast<QWebEngineView*>(static_cast<QChildEvent*>(event)->child()))
            m_came();
        // Returns false so the window still handles every event it is sent.
        return false;
    }

private:
    std::function<void()> m_came;
};

TEST_F(SubmitterWindowTest, AnEmptyDatabaseLoadsAnEmptySelectorAndAListThatSaysWhereDirectoriesComeFrom)
{
    load();
    EXPECT_EQ(window->Combo1->count(), 0);
    EXPECT_EQ(window->Combo1->currentText(), QString());
    EXPECT_EQ(window->Label1, Store::ArticleId());
    EXPECT_EQ(window->directoryList().count(), 0);
    // The notice is checked only after showing, since the children of a window that was never
    // shown report themselves as not visible.
    window->show();
    EXPECT_TRUE(window->lblEmptyList->isVisible());
    EXPECT_TRUE(window->lblEmptyList->text().contains(QStringLiteral("Update Database")));
    // The notice lies exactly over the list's viewport, so it covers the rows area and leaves the
    // header free.
    EXPECT_EQ(window->lblEmptyList->geometry(), window->ListView1->viewport()->rect());

    // The catalogue update brings directories: the notice goes, and comes back with an empty list.
    addDirectory({ 1, QStringLiteral("Alpha"), QStringLiteral("http://127.0.0.1:9/a") });
    window->refreshDirectoryList(true);
    EXPECT_FALSE(window->lblEmptyList->isVisible());
    sql(QStringLiteral("delete from tDirectory"));
    window->refreshDirectoryList(true);
    EXPECT_TRUE(window->lblEmptyList->isVisible());
}

TEST_F(SubmitterWindowTest, TheBrowserStartsAtTheFirstShowingAndSaysWhenThePageHasLoaded)
{
    load();
    // The engine is made on the first showing, not by load(), so a window that is never shown
    // starts no browser.
    EXPECT_EQ(window->WebBrowser1, nullptr) << "no browser engine before the window is shown";
    EXPECT_EQ(window->browserLocation(), QString());

    // The window is drawn first; the engine starts once the events run, and its start keeps the
    // user waiting: the pointer says so as the browser's view comes, and goes after.
    std::optional<bool> busyAsTheViewCame;
    // The optional stays empty if the view never came. That lets the check below tell a missing
    // view apart from a view that came without the wait pointer.
    ViewComing viewComing(*window, [&busyAsTheViewCame] {
        const QCursor* cursor = QApplication::overrideCursor();
        busyAsTheViewCame = cursor && cursor->shape() == Qt::WaitCursor;
    });
    window->show();
    EXPECT_EQ(window->WebBrowser1, nullptr);
    // Waits for both the browser and the end of the wait pointer, for at most 1000 rounds, each
    // round blocking until an event arrives.
    for (int round = 0; round < 1000 && (!window->WebBrowser1 || QApplication::overrideCursor()); ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_NE(window->WebBrowser1, nullptr);
    EXPECT_EQ(busyAsTheViewCame, std::optional<bool>(true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->WebBrowser1->isVisible());
    // In twips: left 75, top 5040, width 15180, height 3660. The top is the upper bar's 4200 plus
    // the band's fixed 840, consistent with the drag test below, where a move of -300 leaves the
    // bar at 3900.
    EXPECT_EQ(window->WebBrowser1->geometry(), Twips::rect(75, 5040, 15180, 3660));
    // Waits up to 30 seconds for the start page to load before its address is read.
    ASSERT_TRUE(window->browser().waitWhileBusy(30000));
    EXPECT_TRUE(window->WebBrowser1->url().toString().endsWith(QStringLiteral("start.html")));
    // The start page is no directory's page: once the filling has looked at it, it says it is done.
    EXPECT_TRUE(waitWhile([this] { return window->Label2->text() != QLatin1String("Completed"); }, 10000));
    // The bar fills when the rest of the page has come, and the status stays.
    EXPECT_TRUE(waitWhile([this] { return window->ProgressBar1->value() != 100; }, 10000));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Completed"));

    // Showing the window again opens nothing new.
    QWebEngineView* view = window->WebBrowser1;
    window->hide();
    window->show();
    EXPECT_EQ(window->WebBrowser1, view);
    // Nothing is loading again after the second showing.
    EXPECT_FALSE(window->browser().Busy());
}

TEST_F(SubmitterWindowTest, TheLoadMakesTheFirstArticleOfTheFirstTitleCurrent)
{
    // Two articles share the title "Same". The first one added gets the lower id and is the one
    // expected to be current.
    const qint64 first = addArticle(QStringLiteral("Same"));
    addArticle(QStringLiteral("Same"));
    const qint64 other = addArticle(QStringLiteral("Other"));
    load();

    // Duplicate titles each keep their own item, so three articles make three items.
    EXPECT_EQ(window->Combo1->count(), 3);
    EXPECT_EQ(window->articles().size(), 3);
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Same"));
    EXPECT_EQ(window->Label1, Store::ArticleId(first));

    // The click handler is called after the change, as the user's choice in the list runs it.
    window->Combo1->setCurrentText(QStringLiteral("Other"));
    window->Combo1_Click();
    EXPECT_EQ(window->Label1, Store::ArticleId(other));
    // Both the shown article and the selected article id follow the choice.
    EXPECT_EQ(window->SelArticleId, Store::ArticleId(other));
}

// Each item of the selector is its own article, also where two articles share a title: the
// second "Same" is the second article, for the list and for Edit.
TEST_F(SubmitterWindowTest, AnItemOfTheSelectorIsItsOwnArticleWhateverItsTitle)
{
    addArticle(QStringLiteral("Same"));
    const qint64 second = addArticle(QStringLiteral("Same"));
    load();

    // setCurrentText would find the first "Same", so the item is chosen by its index.
    window->Combo1->setCurrentIndex(1);
    window->Combo1_Click();
    EXPECT_EQ(window->Label1, Store::ArticleId(second));
    window->imgEditArt_Click();
    ASSERT_EQ(dialogs->editors.size(), 1);
    // Edit opens the chosen item's own article by id, not the first article carrying that title.
    EXPECT_EQ(dialogs->editors.first().article.Article_Id, Store::ArticleId(second));
}

// A store that fails in a handler of the window is told there, and logged; an article whose
// schedules cannot be looked up is not deleted.
TEST_F(SubmitterWindowTest, AFailedStepOfAHandlerIsToldAndADoubtfulDeleteStops)
{
    addArticle(QStringLiteral("Only"));
    load();
    // Without the schedule table the scheduled check cannot run. The delete is therefore refused:
    // one message is shown, the article is kept and no confirmation is recorded.
    sql(QStringLiteral("drop table tSchedule"));
    window->imgDeleteArt_Click();
    EXPECT_EQ(articleCount(), 1) << "it might be scheduled";
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(DeleteConfirmed);

    // The hook runs inside the fake's showSchedule, so the Failure is thrown through the window's
    // launcher. The launcher must show its text and also write it to the error log.
    dialogs->whileScheduleOpens = [] { throw Failure(QStringLiteral("The schedules could not be read.")); };
    window->imgSchedule_Click();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("The schedules could not be read."));
    EXPECT_TRUE(folder.read(QStringLiteral("errorLog.txt")).contains("The schedules could not be read."));
}

// Typing in the selector searches the stored titles; what it shows is always one of them, the
// article the list is filled for and the one Edit opens.
TEST_F(SubmitterWindowTest, TypingSearchesTheTitlesAndTheSelectorShowsOnlyStoredArticles)
{
    // Beta and Bravo share their first letter, so two letters are needed to land on Bravo.
    addArticle(QStringLiteral("Alpha"));
    addArticle(QStringLiteral("Beta"));
    const qint64 bravo = addArticle(QStringLiteral("Bravo"));
    load();
    window->Combo1->setFocus();

    QTest::keyClicks(window->Combo1, QStringLiteral("br"));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Bravo"));
    EXPECT_EQ(window->Label1, Store::ArticleId(bravo)) << "the list is filled for the article found";
    QTest::keyClicks(window->Combo1, QStringLiteral("zq"));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Bravo")) << "no title begins so: nothing changes";
    window->imgEditArt_Click();
    // No message is shown: the article Edit opens is the one the search found, which is stored.
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(dialogs->editors.size(), 1);
    EXPECT_EQ(dialogs->editors[0].article.strArticleTitle, QStringLiteral("Bravo"));
}

TEST_F(SubmitterWindowTest, AddEditAndDeleteSayWhenThereIsNoArticle)
{
    load();
    window->imgEditArt_Click();
    window->imgDeleteArt_Click();
    EXPECT_EQ(messages.shown,
        (QStringList {
            QStringLiteral("There is no article to edit."), QStringLiteral("Please select an article to delete.") }));
    EXPECT_TRUE(dialogs->opened.isEmpty());

    // Add needs no article. It opens the editor with the add heading and leaves the current
    // article and directory empty.
    window->imgAddArticle_Click();
    ASSERT_EQ(dialogs->editors.size(), 1);
    EXPECT_EQ(dialogs->editors[0].heading, QStringLiteral("addarticle.bmp"));
    // blnShowAddForm is set only when the window offers an article on showing, as the
    // offered-article test below checks.
    EXPECT_FALSE(dialogs->editors[0].blnShowAddForm);
    EXPECT_EQ(window->Label1, Store::ArticleId());
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(0));
}

TEST_F(SubmitterWindowTest, EditAndDeleteActOnTheArticleTheSelectorShows)
{
    addArticle(QStringLiteral("Alpha"));
    const qint64 beta = addArticle(QStringLiteral("Beta"));
    load();

    window->Combo1->setCurrentText(QStringLiteral("Beta"));
    // Edit reads the article's texts from the database, so the request carries the stored body.
    window->imgEditArt_Click();
    ASSERT_EQ(dialogs->editors.size(), 1);
    const ArticleEditorRequest& edit = dialogs->editors[0];
    EXPECT_EQ(edit.heading, QStringLiteral("editarticle.bmp"));
    EXPECT_TRUE(edit.fillAll);
    EXPECT_EQ(edit.article.strArticleTitle, QStringLiteral("Beta"));
    EXPECT_EQ(edit.article.strArtBody, QStringLiteral("Body of Beta"));
    EXPECT_EQ(window->Label1, Store::ArticleId(beta));

    // No title shown: no article, whatever was current before.
    window->Combo1->setCurrentIndex(-1);
    window->imgEditArt_Click();
    window->imgDeleteArt_Click();
    EXPECT_EQ(messages.shown,
        (QStringList {
            QStringLiteral("There is no article to edit."), QStringLiteral("Please select an article to delete.") }));
    EXPECT_EQ(articleCount(), 2);

    // An article deleted since the selector was filled opens no editor, and no other's texts.
    messages.shown.clear();
    window->Combo1->setCurrentText(QStringLiteral("Beta"));
    // The row leaves the database while the selector still shows its title. Edit must then find
    // the article missing rather than open the stale item or another article.
    sql(QStringLiteral("delete from tArticle where intArtId = ?"), { beta });
    window->imgEditArt_Click();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("There is no article to edit.") });
    // The count is still the one editor from the first Edit.
    EXPECT_EQ(dialogs->editors.size(), 1);
}

TEST_F(SubmitterWindowTest, DeleteAsksFirstAndRefusesAScheduledArticle)
{
    const qint64 alpha = addArticle(QStringLiteral("Alpha"));
    addArticle(QStringLiteral("Beta"));
    // Alpha has a schedule row that is not done, which makes it count as scheduled.
    sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, bitArtDone) values (?, ',1', 0)"), { alpha });
    load();

    // The fake records the pop-up and answers No, so nothing is deleted.
    dialogs->confirmDelete = false;
    window->imgDeleteArt_Click();
    EXPECT_EQ(dialogs->opened, QStringList { QStringLiteral("delArticlePopup") });
    EXPECT_EQ(dialogs->deleteTitles, QStringList { window->Combo1->currentText() }) << "it names the article";
    EXPECT_EQ(articleCount(), 2);

    dialogs->confirmDelete = true;
    // With Yes, the fake runs the delete handler again with DeleteConfirmed set. The scheduled
    // check refuses it, and the flag is cleared afterwards.
    window->imgDeleteArt_Click();
    EXPECT_EQ(messages.shown.value(0),
        QStringLiteral("Scheduled articles cannot be edited. Please change scheduling options to proceed."));
    EXPECT_EQ(articleCount(), 2);
    EXPECT_FALSE(DeleteConfirmed);
    EXPECT_EQ(window->Label1, Store::ArticleId(alpha));

    window->Combo1->setCurrentText(QStringLiteral("Beta"));
    window->imgDeleteArt_Click();
    EXPECT_EQ(articleCount(), 1);
    // Once Beta is gone, the selector falls back to the remaining Alpha, which becomes current.
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(window->Label1, Store::ArticleId(alpha));
    EXPECT_FALSE(DeleteConfirmed);
}

TEST_F(SubmitterWindowTest, AfterTheLastDeleteNothingPointsAtTheDeletedArticle)
{
    addArticle(QStringLiteral("Only"));
    load();
    // Deleting the only article empties the selector and clears both article ids, so no later
    // handler reads the deleted id.
    window->imgDeleteArt_Click();
    EXPECT_EQ(articleCount(), 0);
    EXPECT_EQ(window->Combo1->count(), 0);
    EXPECT_EQ(window->Label1, Store::ArticleId());
    EXPECT_EQ(window->SelArticleId, Store::ArticleId());
}

TEST_F(SubmitterWindowTest, ShowingTheWindowOffersTheWritersOrTheSpinnersArticleOnce)
{
    struct Case {
        bool launch;
        bool writerActive;
        const char* preview;
        const char* spinner;
        const char* offered; // nullptr: no editor
    };
    // An active writer offers its preview with the header and leading blanks cut, as in the
    // selector test; otherwise the spinner's text is offered as it is, blanks kept. An empty
    // result opens no editor, and a window that was not launched offers nothing.
    const Case cases[] = {
        { true, true, "(Words 5)\r\n\r\n  \r\nBody", "spun", "Body" },
        { true, true, "(Words 0)\r\n\r\n", "spun", nullptr },
        { true, true, "", "spun", nullptr },
        { true, false, "(Words 1)\r\n\r\nx", "  blanks stay ", "  blanks stay " },
        { true, false, "x", "", nullptr },
        { false, true, "Body", "spun", nullptr },
    };
    load();
    // A current article is set so the test can see the offer clear it.
    window->Label1 = Store::ArticleId(5);
    for (const Case& c : cases) {
        dialogs->editors.clear();
        // The three sources are called as the window activates: whether the writer is active, its
        // preview and the spinner's text. Each source reads the current case.
        window->setOfferedArticleSources({ [&c] { return c.writerActive; },
            [&c] { return QString::fromUtf8(c.preview); }, [&c] { return QString::fromUtf8(c.spinner); } });
        window->blnLaunchWin = c.launch;
        window->Form_Activate();
        if (!c.offered) {
            EXPECT_TRUE(dialogs->editors.isEmpty()) << c.preview << c.spinner;
            continue;
        }
        ASSERT_EQ(dialogs->editors.size(), 1) << c.preview;
        EXPECT_EQ(dialogs->editors[0].article.strArtBody, QString::fromUtf8(c.offered));
        EXPECT_TRUE(dialogs->editors[0].blnShowAddForm);
        EXPECT_EQ(dialogs->editors[0].heading, QStringLiteral("addarticle.bmp"));
        // Offering an article leaves no article current, since a new one is being added.
        EXPECT_EQ(window->Label1, Store::ArticleId());
        // A second activation (a dialog of the window closing) offers nothing again.
        window->Form_Activate();
        EXPECT_EQ(dialogs->editors.size(), 1);
        // Restores a current article for the next case.
        window->Label1 = Store::ArticleId(5);
    }
}

TEST_F(SubmitterWindowTest, LaunchersCheckFirstAndSayWhy)
{
    load();
    {
        // The shipped settings name no maker's site to send a suggestion to, online or not.
        QFile shipped(QDir(TestProgramFolder::shippedSource()).filePath(Settings::fileName()));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(Settings::fileName(), shipped.readAll());
        // The connection lasts only for this block. The first two clicks, offline and then online,
        // both stop at the missing site, so the site check comes before the connection check.
        TestConnection connection(false);
        window->imgSuggest_Click();
        connection.connected = true;
        window->imgSuggest_Click();
        // With a site set but still offline, it is the connection check that stops the suggestion.
        folder.write(Settings::fileName(), "[General]\nMakerSite=https://maker.test/\n");
        connection.connected = false;
        window->imgSuggest_Click();
    }
    // With no article, Auto Submit and Schedule each stop with their own message.
    window->imgAutoSubmit_Click();
    window->imgSchedule_Click();
    ASSERT_EQ(messages.shown.size(), 5) << messages.shown.join(QLatin1Char('\n')).toStdString();
    for (const QString& shown : messages.shown.mid(0, 2)) {
        EXPECT_TRUE(shown.startsWith(QStringLiteral("No maker's site is set up."))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("MakerSite"))) << shown.toStdString();
        // The message names the full path of the settings file in the program folder, so the user
        // can see which file to edit.
        EXPECT_TRUE(shown.contains(folder.filePath(Settings::fileName()))) << shown.toStdString();
    }
    EXPECT_EQ(messages.shown.mid(2),
        (QStringList { QStringLiteral("You are not connected to internet. Please check your connection."),
            QStringLiteral("Please add an article to submit."),
            QStringLiteral("Please select an article to schedule.") }));
    // With no directory selected, editing opens the picture pop-up instead of the editor and
    // leaves the window disabled behind it.
    window->EditSelectedDirectory();
    EXPECT_EQ(dialogs->opened, QStringList { QStringLiteral("EditDirPopup") });
    EXPECT_EQ(dialogs->pictures, QStringList { QStringLiteral("edit_directory_pop-up.bmp") });
    EXPECT_FALSE(window->isEnabled());
}

TEST_F(SubmitterWindowTest, LaunchersOpenTheirDialogsWithAnArticle)
{
    addArticle(QStringLiteral("Alpha"));
    // A maker's site is set and the connection is up, so every launcher passes its checks.
    folder.write(Settings::fileName(), "[General]\nMakerSite=https://maker.test/\n");
    load();
    TestConnection online(true);
    // Each dialog is built under the busy pointer, which is gone once the events run again.
    for (const auto launcher : { &frmSubmitter::imgHistory_Click, &frmSubmitter::imgSearch_Click,
             &frmSubmitter::imgSuggest_Click, &frmSubmitter::imgAutoSubmit_Click, &frmSubmitter::imgSchedule_Click,
             &frmSubmitter::imgAccInfo_Click, &frmSubmitter::imgEditArt_Click }) {
        (window.get()->*launcher)();
        // One pass of the event loop is enough to take the wait pointer off after each launcher.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << dialogs->opened.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(dialogs->opened,
        (QStringList { QStringLiteral("frmHistory"), QStringLiteral("frmSearch"), QStringLiteral("frmSuggestDir"),
            QStringLiteral("frmAutoSubmit"), QStringLiteral("frmSchedule"), QStringLiteral("AccInfo"),
            QStringLiteral("AddEditArt") }));
    // Every dialog was opened while the wait pointer was on.
    EXPECT_EQ(dialogs->openedBusy, dialogs->opened);
    EXPECT_TRUE(messages.shown.isEmpty());
    dialogs->accounts.clear();

    window->imgAccInfo_Click();
    ASSERT_EQ(dialogs->accounts.size(), 1);
    // The account dialog gets the author of the current article, which addArticle stored as Ann.
    EXPECT_TRUE(dialogs->accounts[0].authorKnown);
    EXPECT_EQ(dialogs->accounts[0].txtFname, QStringLiteral("Ann"));
    EXPECT_EQ(dialogs->accounts[0].txtEmail, QStringLiteral("ann@example.org"));
    EXPECT_FALSE(window->isEnabled());

    // With no title chosen the author boxes stay empty.
    window->setEnabled(true);
    window->Combo1->setCurrentIndex(-1);
    window->imgAccInfo_Click();
    ASSERT_EQ(dialogs->accounts.size(), 2);
    EXPECT_FALSE(dialogs->accounts[1].authorKnown);
    EXPECT_EQ(dialogs->accounts[1].txtFname, QString());
}

TEST_F(SubmitterWindowTest, ProgressShowsOnlyWhatCanBeComputed)
{
    load();
    struct Case {
        qint32 progress;
        qint32 max;
        int bar;
        const char* status;
    };
    // The bar shows progress*100/max in integers: 50*100/200 = 25 and 1*100/3 = 33. Each of these
    // leaves the bar at 33: a zero maximum, a negative progress, a product beyond 32 bits
    // (30000000*100 = 3000000000) and a result above 100.
    const Case cases[] = {
        { 50, 200, 25, "In Progress..." }, { 1, 3, 33, "In Progress..." },
        { 0, 0, 33, "In Progress..." }, // no maximum: unchanged
        { -1, 100, 33, "In Progress..." }, // the end of a download: unchanged
        { 30000000, 30000000, 33, "In Progress..." }, // the product overflows: unchanged
        { 200, 100, 33, "In Progress..." }, // above 100: unchanged
    };
    // The status is cleared first, so each case shows it set to "In Progress..." even when the bar
    // does not move.
    window->Label2->clear();
    for (const Case& c : cases) {
        window->WebBrowser1_ProgressChange(c.progress, c.max);
        EXPECT_EQ(window->ProgressBar1->value(), c.bar) << c.progress << "/" << c.max;
        EXPECT_EQ(window->Label2->text(), QString::fromUtf8(c.status));
    }
    // A completed status is not overwritten: 100/100 fills the bar and the text stays.
    window->Label2->setText(QStringLiteral("Completed"));
    window->WebBrowser1_ProgressChange(100, 100);
    EXPECT_EQ(window->ProgressBar1->value(), 100);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Completed"));
}

TEST_F(SubmitterWindowTest, DraggingTheUpperBarTradesHeightBetweenListAndBrowser)
{
    load();
    // Makes the browser here, since WebBrowser1 is null until the browser is made and its geometry
    // is read below.
    window->browser();
    QFrame* bar = window->frameUp;
    const int listTop = window->ListView1->y();
    const int browserBottom = window->WebBrowser1->geometry().bottom();

    // A move without a press does nothing.
    QTest::mouseMove(bar, QPoint(10, -20));
    // Moving without a press leaves the list at its starting height of 2535 twips.
    window->frameUp_MouseMove(-300);
    EXPECT_EQ(window->band().listHeight, 2535);

    window->frameUp_MouseDown();
    window->frameUp_MouseMove(-300);
    // From 2235, a step of -3000 would take the list below 50 twips, so the step is refused.
    window->frameUp_MouseMove(-3000); // would leave the list too low: refused
    window->frameUp_MouseUp();
    // After the release, moves no longer drag.
    window->frameUp_MouseMove(600);

    // Only the -300 step counted. The list goes 2535 to 2235 and the bar 4200 to 3900, with Frame1
    // 80 below it at 3980. The browser's top rises by the same 300 while its height grows by it,
    // so its bottom stays put.
    EXPECT_EQ(window->band().listHeight, 2235);
    EXPECT_EQ(window->band().frameUpTop, 3900);
    EXPECT_EQ(window->ListView1->y(), listTop);
    EXPECT_EQ(window->ListView1->height(), Twips::toPixels(2235));
    EXPECT_EQ(window->frameUp->y(), Twips::toPixels(3900));
    EXPECT_EQ(window->Frame1->y(), Twips::toPixels(3980));
    EXPECT_EQ(window->WebBrowser1->geometry().bottom(), browserBottom);
}

TEST_F(SubmitterWindowTest, TheRowsComeInTheOrderTheSortedHeaderPictureShows)
{
    addDirectory({ 1, QStringLiteral("Zulu"), QStringLiteral("http://127.0.0.1:9/z") });
    addDirectory({ 2, QStringLiteral("alpha"), QStringLiteral("http://127.0.0.1:9/a") });
    addDirectory({ 3, QStringLiteral("Mike"), QStringLiteral("http://127.0.0.1:9/m") });
    load();
    // Each row is read as the name column, then the number column, which numbers the rows in shown
    // order.
    const auto names = [this] {
        QStringList texts;
        for (int position = 0; position < window->directoryList().count(); ++position)
            texts.append(window->directoryList().row(position).columnText(2) + QLatin1Char('/')
                + window->directoryList().row(position).columnText(1));
        return texts;
    };
    PictureButton* nameSorted = window->headerPicture(QStringLiteral("imgArtDirClick"));
    EXPECT_FALSE(nameSorted->isHidden());
    EXPECT_EQ(nameSorted->text(), QStringLiteral("Directory Name \u25B4")) << "ascending";
    EXPECT_EQ(names(), (QStringList { QStringLiteral("alpha/1"), QStringLiteral("Mike/2"), QStringLiteral("Zulu/3") }));

    // The first click on the shown sorted picture turns the order round; a refill keeps it.
    emit nameSorted->clicked();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Zulu/1"), QStringLiteral("Mike/2"), QStringLiteral("alpha/3") }));
    EXPECT_EQ(nameSorted->text(), QStringLiteral("Directory Name \u25BE")) << "descending";
    addDirectory({ 4, QStringLiteral("Oscar"), QStringLiteral("http://127.0.0.1:9/o") });
    // Oscar takes its place in the descending order, and the numbers follow the new positions.
    window->refreshDirectoryList(true);
    EXPECT_EQ(names(),
        (QStringList { QStringLiteral("Zulu/1"), QStringLiteral("Oscar/2"), QStringLiteral("Mike/3"),
            QStringLiteral("alpha/4") }));
}

TEST_F(SubmitterWindowTest, TheCommandsAndTheListWorkFromTheKeyboard)
{
    addArticle(QStringLiteral("Alpha"));
    // Bravo is directory 1 and Alpha is directory 2, so name order puts directory 1 second; the
    // last check depends on this.
    addDirectory({ 1, QStringLiteral("Bravo"), QStringLiteral("http://127.0.0.1:9/b") });
    addDirectory({ 2, QStringLiteral("Alpha"), QStringLiteral("http://127.0.0.1:9/a") });
    load();
    window->show();
    window->activateWindow();
    // Focus and key events need the window to be the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Combo1->setFocus();

    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    tab();
    ASSERT_EQ(QApplication::focusWidget(), window->imgAddArticle);
    EXPECT_EQ(window->imgAddArticle->accessibleName(), QStringLiteral("Add Article"));
    QTest::keyClick(window->imgAddArticle, Qt::Key_Space);
    EXPECT_EQ(dialogs->editors.size(), 1);

    // On through the command row and the sortable header pictures to the list.
    QStringList reached;
    // Presses Tab at most 40 times and stops when the list takes the focus. The name of each stop
    // is recorded for the failure message.
    for (int step = 0; step < 40 && QApplication::focusWidget() != window->ListView1; ++step) {
        tab();
        reached.append(QApplication::focusWidget()->objectName());
    }
    ASSERT_EQ(QApplication::focusWidget(), window->ListView1) << reached.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(reached.contains(QStringLiteral("imgUpdateDB")));
    EXPECT_TRUE(reached.contains(QStringLiteral("imgGooglePR")));
    EXPECT_FALSE(reached.contains(QStringLiteral("imgSNo"))) << "a heading that sorts nothing takes no focus";

    // A header picture sorts from the keyboard and hands the focus to the sorted picture it shows.
    window->headerPicture(QStringLiteral("imgGooglePR"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), window->headerPicture(QStringLiteral("imgGooglePRClick")));
    window->headerPicture(QStringLiteral("imgArtDir"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // back to the names, ascending
    window->ListView1->setFocus(Qt::TabFocusReason);

    // The list highlights its first row as the focus arrives, the arrows move the highlight, and
    // Enter opens the highlighted directory.
    EXPECT_EQ(window->selectedRow(), 0);
    QTest::keyClick(window->ListView1, Qt::Key_Down);
    EXPECT_EQ(window->selectedRow(), 1);
    // The list is one stop: Tab leaves it for the browser's toolbar, Shift+Tab comes back to
    // the highlighted row.
    tab();
    // The browser's Home button is the first stop after the list.
    EXPECT_EQ(QApplication::focusWidget(), window->imgHome);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->ListView1);
    EXPECT_EQ(window->selectedRow(), 1);
    QTest::keyClick(window->ListView1, Qt::Key_Return);
    // Enter on a row runs the double-click handler, which records the directory id in lblDblClick.
    EXPECT_EQ(window->lblDblClick, Store::DirectoryId(1)) << "Bravo stands second in name order";
}

TEST_F(SubmitterWindowTest, ARolloverLightsOneButtonAndTheBackgroundDarkensThemAll)
{
    load();
    // Lighting imgHome returns imgReportLink to its plain picture, so only one button stays lit.
    window->rollOver(window->imgReportLink);
    window->rollOver(window->imgHome);
    EXPECT_EQ(window->imgHome->picture(), QStringLiteral("btn_home_rollover.bmp"));
    EXPECT_EQ(window->imgReportLink->picture(), QStringLiteral("btn_report_broken.bmp"));
    EXPECT_EQ(window->imgAddArticle->picture(), QStringLiteral("btn_add_article.bmp"));
    window->resetRollovers();
    EXPECT_EQ(window->imgHome->picture(), QStringLiteral("btn_home.bmp"));

    // A button whose click opened a pop-up over it is not left lit once the pop-up is gone.
    addArticle(QStringLiteral("Alpha"));
    // The selector is refilled so that Schedule finds an article and opens its dialog.
    window->FillArticleCombo();
    for (PictureButton* button : { window->imgSchedule, window->imgSearch, window->imgHistory }) {
        window->rollOver(button);
        ASSERT_TRUE(button->picture().contains(QStringLiteral("rollover"))) << button->objectName().toStdString();
        // The click runs the launcher, which opens the fake dialog during the click; the picture
        // must already be plain when the click returns.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button->picture().contains(QStringLiteral("rollover"))) << button->objectName().toStdString();
    }
    EXPECT_EQ(dialogs->opened,
        (QStringList { QStringLiteral("frmSchedule"), QStringLiteral("frmSearch"), QStringLiteral("frmHistory") }));
}

} // namespace

namespace {

TEST_F(SubmitterWindowTest, GoingWhileTheSelectorHoldsTheFocusRunsNothingOnAListThatIsGone)
{
    addArticle(QStringLiteral("Alpha"));
    addArticle(QStringLiteral("Beta"));
    load();
    window->show();
    window->activateWindow();
    window->Combo1->setFocus();
    // The typed letter starts the selector's search, and one pass of the loop lets its handlers
    // run.
    QTest::keyClicks(window->Combo1, QStringLiteral("b"));
    QApplication::processEvents();
    // The window, list included, is destroyed while the selector had the focus. The next pass of
    // the loop then delivers whatever focus and search events are left.
    window.reset();
    QApplication::processEvents();
    // A handler run on the list that is gone would have failed and logged it.
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).isEmpty()) << folder.read(ErrorLog::fileName()).toStdString();
}

} // namespace

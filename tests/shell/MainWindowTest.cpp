/*
 * Drives the main window, its wait box and the submitter with synthetic mouse events and an event
 * filter, checking load order, layout, rollover pictures, dragging, links, screen-reader names,
 * closing and the submitter's home page. The send helper builds a mouse event at a widget-local
 * point with its matching global position and delivers it synchronously, so each check can follow
 * right after it. Tests on the fixture run in a program folder holding every shipped file, whose
 * paths they compare against. ChildWatch samples the window's state at the moment each work window
 * is added to the MDI client.
 */
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "shell/SiteLinks.h"
#include "shell/frmMDIMain.h"
#include "shell/frmMsgWait.h"
#include "spinner/frmSpinner.h"
#include "submitter/frmSubmitter.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"
#include "writer/Mirelda.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace {

void send(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position is derived from the local one, so handlers that use either see the same
    // point.
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    // sendEvent delivers at once, so the widget has reacted by the time send returns; no event
    // loop runs.
    QApplication::sendEvent(widget, &event);
}

void moveOver(QWidget* widget)
{
    // A bare move with no buttons held, enough to start a rollover at a point inside the widget.
    send(widget, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
}

class MainWindowTest : public testing::Test {
protected:
    // Gives each test a folder with all shipped files; folder.filePath yields paths such as the
    // help file's.
    TestProgramFolder folder { TestProgramFolder::allShipped() };
};

// Calls `look` whenever a child joins `parent`.
class ChildWatch final : public QObject {
public:
    ChildWatch(QObject* parent, std::function<void()> look)
        : m_look(std::move(look))
    {
        // Qt drops a filter when its object is destroyed, so the watch only sees additions during
        // its own lifetime.
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            m_look();
        // Returning false lets the ChildAdded event still reach the parent; m_look runs
        // synchronously at each addition.
        return false;
    }

private:
    std::function<void()> m_look;
};

TEST_F(MainWindowTest, LoadsTheWorkWindowsBehindTheWaitBox)
{
    frmMDIMain main;
    struct Seen {
        bool checked = false, waitBoxShown = false, mainDisabled = false, writerDisabled = false, spinnerHidden = false;
    } seen;
    // Looks at each work window's arrival; the last one, the submitter, comes after the other two.
    const ChildWatch watch(main.MDIClient, [&] {
        // checked proves the filter ran at all, so the defaults of the other fields cannot pass
        // unseen.
        seen.checked = true;
        seen.waitBoxShown = main.waitBox && main.waitBox->isVisible();
        seen.mainDisabled = !main.isEnabled();
        // writer and spinner are tested for null because the watch may fire before each member has
        // been assigned.
        seen.writerDisabled = main.writer && !main.writer->isEnabled();
        seen.spinnerHidden = main.spinner && main.spinner->isHidden();
    });
    // Every call of the watch's lambda happens inside this one call.
    main.Form_Load();

    ASSERT_TRUE(seen.checked);
    EXPECT_TRUE(seen.waitBoxShown);
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(seen.writerDisabled);
    EXPECT_TRUE(seen.spinnerHidden);

    ASSERT_TRUE(main.waitBox);
    // The wait box is kept after loading, only hidden.
    EXPECT_FALSE(main.waitBox->isVisible()) << "hidden, not unloaded";
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.writer->isEnabled());
    EXPECT_FALSE(main.writer->isHidden());
    EXPECT_EQ(main.writer->pos(), QPoint(0, 0));
    EXPECT_TRUE(main.spinner->isHidden());
    EXPECT_TRUE(main.submitter->isHidden());
    EXPECT_EQ(main.writer->parentWidget(), main.MDIClient);

    EXPECT_EQ(main.windowTitle(), QStringLiteral("Velloric    "));
    EXPECT_EQ(main.size(), QSize(1024, 736));
    // The client area starts 107 pixels down and is 604 high, ending 25 pixels above the window's
    // 736-pixel bottom.
    EXPECT_EQ(main.MDIClient->geometry(), QRect(0, 107, 1024, 604));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred horizontally, 512 pixels being half the 1024-pixel width, and placed at the top of
    // the primary screen.
    EXPECT_EQ(main.pos(), QPoint(screen.x() + screen.width() / 2 - 512, screen.y()));
}

TEST(frmMsgWait, DrawsItsTextEnabledOverTheDisabledMainWindow)
{
    QWidget mainWindow;
    frmMsgWait wait(&mainWindow);
    mainWindow.setEnabled(false);
    // Grabs the label's own pixels while its parent is disabled; a darkest lightness below 60
    // means the text is drawn dark, in the enabled colour.
    const QImage drawn = wait.lblWait->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            darkest = std::min(darkest, drawn.pixelColor(x, y).lightness());
    }
    EXPECT_LT(darkest, 60) << "the text is drawn greyed out";
}

TEST(MainWindowPlacement, CentresOnTheScreenWithHalvesToEven)
{
    // Pairs of screen width and left edge in twips: the window is 15360 wide, so 28800 gives
    // (28800 - 15360) / 2 = 6720, and 15345 gives -15 / 2 = -7.5, which rounds to the even -8.
    const std::vector<std::pair<int, int>> cases {
        { 28800, 6720 }, // 1920 pixels
        { 15360, 0 }, // exactly as wide as the window
        { 12000, -1680 }, // narrower: the left edge is off the screen
        { 15345, -8 }, // -7.5 goes to the even -8
        { 15315, -22 }, // -22.5 goes to the even -22
    };
    for (const auto& [screenTwips, left] : cases)
        EXPECT_EQ(frmMDIMain::leftEdge(screenTwips), left) << screenTwips;
}

TEST_F(MainWindowTest, RolloverLeavesTheWorkWindowButtonsAlone)
{
    frmMDIMain main;
    main.show();
    // Each move onto a button swaps in its roll picture, and a move elsewhere restores the
    // previous button's picture.
    moveOver(main.imgHelp);
    EXPECT_EQ(main.imgHelp->picture(), QStringLiteral("btn_help_roll.bmp"));
    moveOver(main.imgFeedback);
    EXPECT_EQ(main.imgFeedback->picture(), QStringLiteral("btn_feedback_r.bmp"));
    EXPECT_EQ(main.imgHelp->picture(), QStringLiteral("btn_help.bmp"));
    moveOver(main.Picture2);
    EXPECT_EQ(main.imgFeedback->picture(), QStringLiteral("btn_feedback.bmp"));
    moveOver(main.imgClose);
    EXPECT_EQ(main.imgClose->picture(), QStringLiteral("close_rollover.bmp"));
    moveOver(main.Picture1);
    EXPECT_EQ(main.imgClose->picture(), QStringLiteral("close_normal.bmp"));
    // The three work-window buttons keep their pictures through all the moves, the write button in
    // its rollover picture and the other two in their normal ones.
    EXPECT_EQ(main.imgWriteArticle->picture(), QStringLiteral("write_article_rollover.bmp"));
    EXPECT_EQ(main.imgSpinArticles->picture(), QStringLiteral("spin_article.bmp"));
    EXPECT_EQ(main.imgSubmitArticles->picture(), QStringLiteral("submit_article.bmp"));
    EXPECT_EQ(main.imgSpinArticles->toolTip(), QStringLiteral("Click to Spin Articles"));
}

TEST_F(MainWindowTest, DraggedOnlyByTheTopOfItsTopStrip)
{
    frmMDIMain main;
    main.show();
    main.move(50, 50);
    // 40 pixels down lies below the draggable band, so this press and move leave the window at 50,
    // 50.
    send(main.Picture1, QEvent::MouseButtonPress, QPoint(300, 40), Qt::LeftButton, Qt::LeftButton);
    send(main.Picture1, QEvent::MouseMove, QPoint(310, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(main.pos(), QPoint(50, 50)) << "40 pixels are 600 twips from the top";
    send(main.Picture1, QEvent::MouseButtonPress, QPoint(300, 10), Qt::LeftButton, Qt::LeftButton);
    send(main.Picture1, QEvent::MouseMove, QPoint(310, 15), Qt::NoButton, Qt::LeftButton);
    // A press 10 pixels down starts a drag, and a move of 10 by 5 shifts the window by the same
    // amount.
    EXPECT_EQ(main.pos(), QPoint(60, 55));
    send(main.Picture2, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    send(main.Picture2, QEvent::MouseMove, QPoint(30, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(main.pos(), QPoint(60, 55)) << "the bottom strip drags nothing";
}

TEST_F(MainWindowTest, LinkButtonsOpenTheirPagesAndHelp)
{
    // Records the URLs the buttons would open, in order, instead of opening them.
    RecordingShell shell;
    frmMDIMain main;
    main.show();
    const std::vector<std::pair<PictureButton*, const char*>> links { { main.imgWebsite, "homepage" },
        { main.imgContactUs, "contactus" }, { main.imgAboutUs, "aboutus" }, { main.imgFeedback, "feedback" } };
    for (const auto& [button, key] : links) {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(shell.opened.isEmpty()) << key;
        // takeLast empties the list after each link, so after Help's click only its entry is left.
        EXPECT_EQ(shell.opened.takeLast(), QUrl(SiteLinks::BuildSiteLink(QString::fromLatin1(key)))) << key;
    }
    QTest::mouseClick(main.imgHelp, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.first().toLocalFile(), folder.filePath(SiteLinks::helpFileName()));
}

// A screen reader names the links and the buttons of both strips by the words their pictures
// show.
TEST_F(MainWindowTest, ScreenReadersNameTheLinksAndButtonsAsTheyShow)
{
    frmMDIMain main;
    for (const QWidget* strip : { main.Picture1, main.Picture2 }) {
        // Each helper returns the offending controls, so an empty list means every control passes.
        EXPECT_EQ(unnamedControls(*strip), QStringList()) << strip->objectName().toStdString();
        EXPECT_EQ(namesUnlikeTheirPictures(*strip), QStringList()) << strip->objectName().toStdString();
    }
    EXPECT_EQ(main.imgHelp->accessibleName(), QStringLiteral("Help")) << "its picture shows only \"?\"";
}

// The links' captions are drawn into their pictures at the program's text size (9 points: 12
// pixels, bold, inside a margin of 3 pixels), not shrunk to 6 or 7 points to fit: each picture
// is as wide as its caption needs, and drawn for its button's size.
TEST_F(MainWindowTest, TheLinksAreWideEnoughForTheirCaptions)
{
    frmMDIMain main;
    main.show();
    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPixelSize(12);
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    const std::vector<std::pair<PictureButton*, const char*>> links { { main.imgWebsite, "Website" },
        { main.imgContactUs, "Contact" }, { main.imgAboutUs, "About Us" }, { main.imgFeedback, "Feedback" } };
    for (const auto& [button, text] : links) {
        EXPECT_EQ(button->pixmap().size(), button->size()) << text;
        // 12-pixel bold text plus a 3-pixel margin on each side: the caption's width plus 6 must
        // fit the button.
        const QRect needed = metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::AlignCenter, QString::fromLatin1(text));
        EXPECT_LE(needed.width() + 6, button->width()) << text;
    }
}

TEST_F(MainWindowTest, StaysAtItsNormalSizeWhenMaximised)
{
    frmMDIMain main;
    main.show();
    main.showMaximized();
    // The window may leave the maximised state only after events are processed, so the test polls
    // for up to 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.isMaximized(); }, 2000));
    EXPECT_EQ(main.size(), QSize(1024, 736));
    QTest::mouseClick(main.imgMinimize, Qt::LeftButton);
    EXPECT_TRUE(main.isMinimized());
}

TEST_F(MainWindowTest, CloseButtonUnloadsTheWorkWindowsAndEndsTheProgram)
{
    frmMDIMain main;
    main.Form_Load();
    main.show();
    QSignalSpy unloaded(&main, &frmMDIMain::unloaded);
    QTest::mouseClick(main.imgClose, Qt::LeftButton);
    // unloaded fires during the click itself; the work windows are destroyed later, hence the
    // 5-second poll.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.writer && !main.spinner && !main.submitter; }, 5000));
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindowTest, ClosingWithUnsavedWorkOffersToSaveItFirst)
{
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    frmMDIMain main;
    main.Form_Load();
    main.show();
    QSignalSpy unloaded(&main, &frmMDIMain::unloaded);
    // Text in the spinner's article box counts as unsaved work in the project.
    main.spinner->rtbArticle->setText(QStringLiteral("Dogs bark at night."));

    messages.answerYesNoCancel(Messages::Cancel);
    QTest::mouseClick(main.imgClose, Qt::LeftButton);
    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?") });
    // Cancel leaves the program open and does not unload it.
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_TRUE(main.isVisible());

    // Yes saves the project, and then the program ends.
    const QString project = folder.filePath(QStringLiteral("work.vlr"));
    // The scripted file dialog supplies the save path once Yes is chosen.
    dialogs.answer(project);
    messages.answerYesNoCancel(Messages::Yes);
    QTest::mouseClick(main.imgClose, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(project));
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

TEST_F(MainWindowTest, AWorkWindowInsideAWaitIsDeletedOnlyOnceItsHandlerIsBackInAnEventLoop)
{
    frmMDIMain main;
    main.Form_Load();
    main.show();
    const QPointer<frmSubmitter> submitter = main.submitter;
    // The close arrives while a handler of the submitter waits, as its double click does for
    // the browser: the submitter survives the close itself, and the wait it guards ends.
    bool aliveRightAfterTheClose = false;
    // Posted with a zero delay, so the close runs inside waitWhile's event loop below, while a
    // wait is under way.
    QTimer::singleShot(0, &main, [&] {
        QTest::mouseClick(main.imgClose, Qt::LeftButton);
        // The submitter must still exist right after the click, so its deletion is put off until
        // control is back in an event loop.
        aliveRightAfterTheClose = !submitter.isNull();
    });
    // The condition never turns false, so only the deletion of the guarded submitter can end this
    // wait before 10 seconds.
    EXPECT_FALSE(waitWhile([] { return true; }, 10000, submitter)) << "the guarded wait ran to its time-out";
    EXPECT_TRUE(aliveRightAfterTheClose);
    EXPECT_TRUE(submitter.isNull());
}

TEST(Submitter, TheHomePageOpensAtTheFirstShowing)
{
    TestServer server;
    server.routes.Get("/home", [](const httplib::Request&, httplib::Response& response) {
        // The 300 ms delay keeps the page loading after show(), so waitWhileBusy has to cover the
        // whole load.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("<html><head><title>Maker home</title></head><body>home</body></html>", "text/html");
    });
    server.start();
    TestProgramFolder folder;
    // The HomePage setting names the page the submitter opens when it is first shown.
    folder.write(
        QStringLiteral("Velloric.ini"), "[General]\nHomePage=" + server.url(QStringLiteral("/home")).toUtf8() + "\n");

    frmSubmitter submitter;
    submitter.Form_Load();
    EXPECT_EQ(submitter.WebBrowser1, nullptr) << "the browser engine starts only when the submitter is needed";
    // show() creates the browser, and it opens the home page.
    submitter.show();
    ASSERT_TRUE(submitter.browser().waitWhileBusy(20000));
    EXPECT_EQ(submitter.WebBrowser1->url().toString(), server.url(QStringLiteral("/home")));
    EXPECT_EQ(submitter.WebBrowser1->title(), QStringLiteral("Maker home"));
    EXPECT_EQ(submitter.windowTitle(), QStringLiteral("Velloric  "));
    EXPECT_FALSE(submitter.blnLaunchWin);
}

} // namespace

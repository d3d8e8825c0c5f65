#include "RemoteWindows.h"

#include "dialogs/frmUpdateDB.h"
#include "store/Class1.h"
#include "store/RemoteWork.h"
#include "tests/support/ClosedPort.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

const QDateTime remoteDate(QDate(2026, 12, 1), QTime(10, 0));

class UpdateWindow : public RemoteWindowTest {
public:
    void SetUp() override
    {
        RemoteWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        remote->addDirectory({ 7, QStringLiteral("Seven"), QStringLiteral("http://seven.example/") }, remoteDate);
    }

    void click()
    {
        frmUpdateDB::imgUpdateDB_Click(submitter, &mainWindow, [this] { ++refills; });
    }
    qint64 localDirectories()
    {
        return local(QStringLiteral("select count(*) as n from tDirectory")).rows.first().integer(QStringLiteral("n"));
    }

    int refills = 0;
};

TEST_F(UpdateWindow, ACompleteRunShowsEveryPhaseDoneAndWaitsForDone)
{
    click();

    frmUpdateDB* dialog = openWindow<frmUpdateDB>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(localDirectories(), 1);
    EXPECT_EQ(refills, 1);
    for (QProgressBar* bar : { dialog->ProgressBar1, dialog->ProgressBar2, dialog->ProgressBar3 })
        EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(dialog->Label3->text(), QStringLiteral("Connected"));
    EXPECT_EQ(dialog->Label4->text(), QStringLiteral("100%"));
    EXPECT_EQ(dialog->Label6->text(), QStringLiteral("Saved"));
    EXPECT_TRUE(dialog->Label6->alignment() & Qt::AlignRight);
    EXPECT_TRUE(dialog->imgDone->isEnabled());
    EXPECT_FALSE(submitter->isEnabled());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();

    QTest::mouseClick(dialog->imgDone, Qt::LeftButton);
    EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_TRUE(submitter->isEnabled());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(Store::objShared().blnStopDB);

    // The next run starts afresh: the flag cleared, the bars at 0, the status left-aligned.
    bool fresh = false;
    once([] { return openWindow<frmUpdateDB>() != nullptr; },
        [&fresh] {
            frmUpdateDB* next = openWindow<frmUpdateDB>();
            fresh = !Store::objShared().blnStopDB && next->ProgressBar3->value() == 0
                && !(next->Label6->alignment() & Qt::AlignRight) && !next->imgDone->isEnabled();
            QTest::mouseClick(next->imgCancel, Qt::LeftButton);
        });
    click();
    EXPECT_TRUE(fresh);
}

TEST_F(UpdateWindow, ARunThatEndsEarlyEnablesTheWindowsAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(UpdateWindow&)> arrange;
        const char* message; // the start of the one message shown; "" for none
    };
    const Case cases[] = {
        { "Cancel in the first phase",
            [](UpdateWindow& t) {
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar1->value() > 5; },
                    [] { QTest::mouseClick(openWindow<frmUpdateDB>()->imgCancel, Qt::LeftButton); });
            },
            "" },
        { "the close button in the second phase",
            [](UpdateWindow& t) {
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar2->value() > 5; },
                    [] { QTest::mouseClick(openWindow<frmUpdateDB>()->imgClose, Qt::LeftButton); });
            },
            "" },
        { "the connection lost in the third phase",
            [](UpdateWindow& t) {
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar3->value() > 5; },
                    [&t] { t.online.goOffline(); });
            },
            "You are not connected to internet. Please check your connection." },
        { "nothing activated in the remote catalogue",
            [](UpdateWindow&) {
                remote->clear();
                remote->addDirectory(
                    { 8, QStringLiteral("Off"), QStringLiteral("http://off.example/"), 1, {}, {}, 1, 1, 1, 0 },
                    remoteDate);
            },
            "The directory catalogue was not updated: The remote catalogue lists no activated directory" },
        { "the remote connection string refused",
            [](UpdateWindow& t) { t.site.connectString = [] { return std::string("Driver=QSQLITE"); }; },
            "The directory catalogue was not updated: The remote connection string names no PostgreSQL" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.connectString = [] { return remote->clientString().toStdString(); };
        refills = 0;
        bool sawSaved = false;
        c.arrange(*this);
        once(
            [] {
                return openWindow<frmUpdateDB>()
                    && openWindow<frmUpdateDB>()->Label6->text() == QStringLiteral("Saved");
            },
            [&sawSaved] { sawSaved = true; });

        click();

        EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
        EXPECT_EQ(refills, 0);
        EXPECT_FALSE(sawSaved);
        EXPECT_EQ(localDirectories(), 0);
        expectEndedEarly(c.message);
        nextCase();
    }
}

TEST_F(UpdateWindow, CancelWhileTheConnectionStringIsAwaitedStopsTheRunAndNoSecondOneStarts)
{
    std::atomic<bool> asked = false;
    site.connectString = [&asked] {
        asked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return remote->clientString().toStdString();
    };
    int dialogsDuringTheWait = 0;
    once([&asked] { return asked.load(); },
        [this, &dialogsDuringTheWait] {
            QTest::mouseClick(openWindow<frmUpdateDB>()->imgCancel, Qt::LeftButton);
            click(); // the windows are enabled again: a second click comes in
            dialogsDuringTheWait = openWindow<frmUpdateDB>() ? 1 : 0;
        });

    click();

    EXPECT_EQ(dialogsDuringTheWait, 0);
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(localDirectories(), 0);
    expectEndedEarly("");
}

TEST_F(UpdateWindow, OfflineAtTheClickOnlySaysSo)
{
    const ClosedPort closed;
    site.folder.write(QStringLiteral("Velloric.ini"),
        QStringLiteral("[General]\nMakerSite=%1\nHomePage=start.html\n").arg(closed.url(QStringLiteral("/"))).toUtf8());
    Store::objShared().blnStopDB = true;

    click();

    EXPECT_EQ(messages.shown, QStringList { Store::notConnectedText() });
    EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_TRUE(submitter->isEnabled());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(Store::objShared().blnStopDB) << "the flag keeps its value";
}

} // namespace

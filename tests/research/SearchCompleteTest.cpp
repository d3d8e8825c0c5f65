/*
 * Checks the frmSearchComplete notice. It starts with its right edge on the screen's right edge
 * and its top at the screen height in twips, just below the bottom. It rises to rest, where Timer2
 * runs and Timer1 has stopped, then deletes itself. A click on its label stops both of those
 * timers and starts Timer3 at once.
 */
#include "platform/Twips.h"
#include "writer/frmSearchComplete.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SearchComplete, SlidesUpFromBelowTheRightCornerRestsAndSlidesAway)
{
    // The QPointer turns null when the notice deletes itself, which is what the final waits look
    // for.
    QPointer notice = new frmSearchComplete;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("Search Complete"));
    EXPECT_EQ(notice->lblText->text(), QStringLiteral("Search Completed!..."));
    EXPECT_EQ(notice->geometry().right(), screen.right());
    EXPECT_EQ(notice->topTwips(), notice->restTwips()); // just below the bottom edge
    EXPECT_EQ(notice->restTwips(), Twips::fromPixels(screen.height()));
    notice->show();

    // 50 steps of 30 twips: the bottom edge comes to rest 30 twips above the screen's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->Timer2->isActive(); }, 5000));
    // 1500 twips is the 50 steps of 30.
    EXPECT_EQ(notice->topTwips(), notice->restTwips() - 1500);
    EXPECT_FALSE(notice->Timer1->isActive());

    // Shortening Timer2 only cuts the rest short.
    notice->Timer2->setInterval(10); // a shorter rest
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 5000)) << "it unloads itself";
}

TEST(SearchComplete, AClickSendsItDownAtOnce)
{
    // Clicks once while the notice is still rising and once while it rests.
    for (const bool whileResting : { false, true }) {
        QPointer notice = new frmSearchComplete;
        notice->show();
        if (whileResting) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return notice->Timer2->isActive(); }, 5000));
        }
        QTest::mouseClick(notice->lblText, Qt::LeftButton);
        EXPECT_FALSE(notice->Timer1->isActive());
        EXPECT_FALSE(notice->Timer2->isActive());
        EXPECT_TRUE(notice->Timer3->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 5000));
    }
}

} // namespace

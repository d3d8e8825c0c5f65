#include "writer/MireldaResearch.h"
#include "platform/ConnectionState.h"
#include "tests/research/FakeSearchApi.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/Mirelda.h"
#include "writer/ResearchRun.h"
#include "writer/SentenceList.h"
#include "writer/frmSearchComplete.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class Online final : public ConnectionState::Probe {
public:
    Online() { ConnectionState::setProbe(this); }
    ~Online() override { ConnectionState::setProbe(nullptr); }
    ConnectionState::State current() override { return { connected, ConnectionState::Lan }; }
    bool connected = true;
};

class MireldaResearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        api.writeSettings(folder, "k");
        window.Form_Load();
        research = window.findChild<MireldaResearch*>();
        ASSERT_NE(research, nullptr);
        research->run().setTimeouts({ 3000, 1500 });
    }

    QStringList subTopics() const
    {
        QStringList out;
        for (int i = 0; i < window.lvSubTopicKeyword->topLevelItemCount(); ++i)
            out.append(window.lvSubTopicKeyword->topLevelItem(i)->text(0));
        return out;
    }

    TestProgramFolder folder;
    FakeSearchApi api;
    Online online;
    ScriptedMessages messages;
    Mirelda window;
    MireldaResearch* research = nullptr;
};

TEST_F(MireldaResearchTest, EnterInTheKeywordBoxFillsTheListsUnderTheProgressDisplay)
{
    window.mnuOptionsLanguageGerman->trigger();
    window.mnuOptionsNumberOfResults100->trigger(); // " 50"
    window.txtSearchKeyword->setText(QStringLiteral("dog training"));
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(window.lstSentence->count(), 4);
    ASSERT_EQ(window.colSentenceUrls.size(), 4);
    EXPECT_EQ(window.colSentenceUrls.first(), api.server.url(QStringLiteral("/page/good")));
    EXPECT_EQ(window.colSentenceUrls.last(), api.server.url(QStringLiteral("/page/slow?a=1&b=2")));
    EXPECT_NE(window.lstSentence->colourValue(0), 0u) << "the rows are coloured";
    const QStringList suggestions { QStringLiteral("clicker games"), QStringLiteral("puppy"), QStringLiteral("leash") };
    EXPECT_EQ(subTopics(), sectionWords(ResearchLanguage::German) + suggestions);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.ProgressBar1->isVisible());
    EXPECT_GT(window.ProgressBar1->value(), 0) << "the bar moved while the pages came in";
    EXPECT_EQ(window.imgResearch->picture(), QStringLiteral("btn_search.bmp"));
    ASSERT_NE(research->notice(), nullptr);
    EXPECT_TRUE(research->notice()->isVisible());

    // A second run appends below; repeated sentences stay once, with their first source.
    messages.answerYesNoCancel(Messages::No);
    window.imgResearch_Click();
    EXPECT_EQ(window.lstSentence->count(), 4);
    EXPECT_EQ(window.colSentenceUrls.size(), 4);
}

TEST_F(MireldaResearchTest, FurtherSearchResearchesTheSelectedSubTopic)
{
    auto* item = new QTreeWidgetItem(window.lvSubTopicKeyword, { QStringLiteral("clicker games") });
    window.lvSubTopicKeyword->setCurrentItem(item);
    window.mnuPopUp4FurtherSearchWithSelectedSubTopic->trigger();
    EXPECT_EQ(api.queries(), std::vector<std::string> { "'clicker+games'" });
    EXPECT_EQ(window.txtSearchKeyword->text(), QStringLiteral("clicker games"));
    EXPECT_GT(window.lstSentence->count(), 0);
    EXPECT_EQ(window.lstSentence->currentRow(), 0);
    EXPECT_TRUE(window.blnLvSubTopicKeyword);
}

TEST_F(MireldaResearchTest, EnterDoesNothingInAnEmptyBoxAndOfflineSaysSo)
{
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);
    EXPECT_TRUE(messages.shown.isEmpty());

    online.connected = false;
    window.txtSearchKeyword->setText(QStringLiteral("dogs"));
    QTest::keyClick(window.txtSearchKeyword, Qt::Key_Return);
    EXPECT_EQ(messages.shown,
        QStringList {
            QStringLiteral("No Internet Connection Detected. Please check your connection settings to proceed.") });
    EXPECT_TRUE(api.queries().empty());
}

} // namespace

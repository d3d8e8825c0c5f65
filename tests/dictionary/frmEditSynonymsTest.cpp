#include "dictionary/frmEditSynonyms.h"

#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

class frmEditSynonymsTest : public testing::Test {
protected:
    void SetUp() override { folder.write(QStringLiteral("bsynonyms.syn"), "big/large/larger\r\n"); }
    QByteArray letterFile() const { return folder.read(QStringLiteral("bsynonyms.syn")); }

    TestProgramFolder folder;
    ScriptedMessages messages;
    frmEditSynonyms window { QStringLiteral("Big"), QStringLiteral("large") };
};

TEST_F(frmEditSynonymsTest, UpdateRewritesTheLine)
{
    EXPECT_EQ(window.txtOldSynonym->text(), QStringLiteral("large"));
    EXPECT_FALSE(window.txtOldSynonym->isEnabled());
    window.txtNewSynonym->setText(QStringLiteral("huge"));
    QTest::mouseClick(window.imgUpdate, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(letterFile(), QByteArray("big/huge/larger\r\n"));
}

TEST_F(frmEditSynonymsTest, AnEmptyNewTextIsRefused)
{
    QTest::mouseClick(window.imgUpdate, Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please add new synonyms/option.") });
    EXPECT_NE(window.result(), QDialog::Accepted);
}

TEST_F(frmEditSynonymsTest, AMissingFileKeepsTheWindowOpen)
{
    QFile::remove(folder.filePath(QStringLiteral("bsynonyms.syn")));
    window.txtNewSynonym->setText(QStringLiteral("huge"));
    QTest::mouseClick(window.imgUpdate, Qt::LeftButton);
    EXPECT_NE(window.result(), QDialog::Accepted);
}

TEST_F(frmEditSynonymsTest, CancelAndCloseTouchNothing)
{
    for (PictureButton* button : { window.imgCancel, window.imgClose }) {
        window.txtNewSynonym->setText(QStringLiteral("huge"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_EQ(letterFile(), QByteArray("big/large/larger\r\n"));
    }
}

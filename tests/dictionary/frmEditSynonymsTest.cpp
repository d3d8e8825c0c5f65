#include "dictionary/frmEditSynonyms.h"

#include "platform/ErrorLog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <functional>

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

// A letter file that is missing or cannot be read: the failure is shown and logged, and the
// window stays open with the new text, so the edit is not lost.
TEST_F(frmEditSynonymsTest, AFileThatCannotBeReadIsReportedAndTheWindowStaysOpen)
{
    const QString path = folder.filePath(QStringLiteral("bsynonyms.syn"));
    const std::function<void()> spoil[] = { [&] { QFile::remove(path); }, [&] { QDir().mkdir(path); } };
    for (const auto& spoilFile : spoil) {
        spoilFile();
        messages.shown.clear();
        QFile::remove(folder.filePath(ErrorLog::fileName()));
        window.txtNewSynonym->setText(QStringLiteral("huge"));
        QTest::mouseClick(window.imgUpdate, Qt::LeftButton);
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.txtNewSynonym->text(), QStringLiteral("huge"));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("Cannot read ") + path))
            << messages.shown.first().toStdString();
        const QString log = QString::fromUtf8(folder.read(ErrorLog::fileName()));
        EXPECT_EQ(log.count(QStringLiteral("\r\nSource: imgUpdate_Click\r\n")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(messages.shown.first()));
    }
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

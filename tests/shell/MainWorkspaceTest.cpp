/*
 * Tests the project commands over live writer and spinner windows: the fixture loads both forms,
 * and fill() puts known state into each, which the tests then save, clear, reopen or hand over.
 * Scripted messages and file dialogs give each question its answer ahead of time. Saving, then
 * New, then Open must clear and then restore keywords, sentences, URLs, rich-text formats and the
 * spinner's flags and lists. The other tests check that New shows an unprepared spinner, and that
 * handing the preview to the spinner with the answer No resets the spinner's prepared state.
 */
#include "shell/MainWorkspace.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "shell/ProjectCommands.h"
#include "spinner/frmSpinner.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/Mirelda.h"
#include "writer/SentenceList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QRgb kBlue = qRgb(0, 0, 255);

// Compares rich text through its RTF, so two boxes match only when both their characters and their
// per-character formats agree.
QString rtfOf(const RichTextBox& box)
{
    return Rtf::write(box.text(), box.formats());
}

// The commands over the real writer and spinner windows.
class MainWorkspaceTest : public testing::Test {
protected:
    // Both forms are loaded before any test body runs; workspace and commands are already bound to
    // them, since members are built before the constructor body.
    MainWorkspaceTest()
    {
        writer.Form_Load();
        spinner.Form_Load();
    }

    void fill()
    {
        new QTreeWidgetItem(writer.lvSubTopicKeyword, QStringList { QStringLiteral("Cats, dogs") });
        writer.txtSearchKeyword->setText(QStringLiteral("pet food"));
        writer.lstSentence->addSentence(QStringLiteral("A sentence."));
        writer.colSentenceUrls = { QStringLiteral("http://127.0.0.1/a") };
        // The preview's header "(Words 3 )\r\n\r\n" takes 14 characters, so format 20 colours the
        // second "o" of "Dog food here.", which is index 6 once the header is gone.
        CharFormats formats(30);
        formats[20].color = kBlue;
        writer.rtbTextPreview->setRichText(QStringLiteral("(Words 3 )\r\n\r\nDog food here."), formats);
        spinner.txtArticleTitle->setText(QStringLiteral("Title"));
        // All 9 characters of "Dog food." get the same format, so the article's RTF covers the
        // format on every character.
        spinner.rtbArticle->setRichText(QStringLiteral("Dog food."), CharFormats(9, CharFormat { kBlue, true }));
        spinner.rtbArticle->setLocked(true);
        spinner.opAll->setChecked(true);
        // Spinner fields that hold no widget, set so that saving and opening must carry them too.
        spinner.iCountPink = 1;
        spinner.strReserved = QStringLiteral("dog");
        spinner.colWrdsinBlue = { QStringLiteral("food\u00e65_9") };
        spinner.colBuffer = { QStringLiteral("food|meal\r\n") };
    }

    TestProgramFolder folder { { QStringLiteral("try.xml") } };
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    Mirelda writer;
    frmSpinner spinner;
    // Declaration order matters: workspace refers to writer and spinner, and commands refers to
    // workspace and lastPreview, so each must follow what it uses.
    MainWorkspace workspace { writer, spinner };
    QString lastPreview;
    ProjectCommands commands { workspace, lastPreview };
};

TEST_F(MainWorkspaceTest, SaveNewOpenGivesBackTheWindowsState)
{
    fill();
    const QString previewRtf = rtfOf(*writer.rtbTextPreview);
    const QString articleRtf = rtfOf(*spinner.rtbArticle);
    // The save dialog is answered with this path, and Open is later answered with the same file.
    dialogs.answer(folder.filePath(QStringLiteral("p.vlr")));
    commands.cmdSaveProject_Click();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Project saved successfully.") });

    // Answering No to the unsaved-changes question lets New discard the state without saving it
    // first.
    messages.answerYesNoCancel(Messages::No);
    commands.cmdNewProject_Click();
    EXPECT_EQ(writer.lstSentence->count(), 0);
    EXPECT_EQ(writer.lvSubTopicKeyword->topLevelItemCount(), 0);
    EXPECT_TRUE(writer.blnLvSubTopicKeyword);
    EXPECT_EQ(spinner.rtbArticle->text(), QString());
    EXPECT_FALSE(spinner.rtbArticle->locked());
    EXPECT_TRUE(spinner.colWrdsinBlue.isEmpty());
    EXPECT_EQ(spinner.iCountPink, 0);
    EXPECT_TRUE(spinner.imgPrepare->isEnabled());

    // Opening the saved file must restore everything that New just cleared.
    dialogs.answer(folder.filePath(QStringLiteral("p.vlr")));
    commands.cmdOpenProject_Click();
    ASSERT_EQ(writer.lvSubTopicKeyword->topLevelItemCount(), 1);
    EXPECT_EQ(writer.lvSubTopicKeyword->topLevelItem(0)->text(0), QStringLiteral("Cats, dogs"));
    EXPECT_EQ(writer.txtSearchKeyword->text(), QStringLiteral("pet food"));
    EXPECT_EQ(writer.lstSentence->sentences(), QStringList { QStringLiteral("A sentence.") });
    EXPECT_EQ(writer.colSentenceUrls, QStringList { QStringLiteral("http://127.0.0.1/a") });
    EXPECT_EQ(rtfOf(*writer.rtbTextPreview), previewRtf);
    EXPECT_EQ(rtfOf(*spinner.rtbArticle), articleRtf);
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("Title"));
    EXPECT_TRUE(spinner.rtbArticle->locked());
    EXPECT_TRUE(spinner.opAll->isChecked());
    EXPECT_FALSE(spinner.opSelected->isChecked());
    EXPECT_EQ(spinner.strReserved, QStringLiteral("dog"));
    EXPECT_EQ(spinner.colWrdsinBlue, QStringList { QStringLiteral("food\u00e65_9") });
    EXPECT_EQ(spinner.colBuffer, QStringList { QStringLiteral("food|meal\r\n") });
    EXPECT_EQ(spinner.lblChange->text(), QStringLiteral("50%"));
    EXPECT_FALSE(spinner.imgPrepare->isEnabled());
    EXPECT_EQ(spinner.imgPrepare->picture(), QStringLiteral("btn_prepare_for_spin_rollover.bmp"));
    for (QWidget* control : { static_cast<QWidget*>(spinner.Image1), static_cast<QWidget*>(spinner.imgSpin),
             static_cast<QWidget*>(spinner.txtAddSyn) })
        EXPECT_TRUE(control->isEnabled());
    // Opening a project also records the preview's RTF in lastPreview.
    EXPECT_EQ(lastPreview, previewRtf);
}

TEST_F(MainWorkspaceTest, NewShowsAnEmptyUnpreparedSpinner)
{
    fill();
    // Preparing enables imgSpin, which is asserted first so that the test proves New disables it
    // again.
    spinner.imgPrepare_Click();
    spinner.lblTotalWords->setText(QStringLiteral("Total Words: 176"));
    spinner.lblWordDensity->setText(QStringLiteral("5.11%"));
    ASSERT_TRUE(spinner.imgSpin->isEnabled());
    // No again skips the save, so New runs straight through to its reset.
    messages.answerYesNoCancel(Messages::No);
    commands.cmdNewProject_Click();
    EXPECT_EQ(spinner.lblTotalWords->text(), QStringLiteral("Total Words: 0"));
    EXPECT_EQ(spinner.lblWordDensity->text(), QString());
    EXPECT_EQ(spinner.lblChange->text(), QString());
    EXPECT_TRUE(spinner.imgPrepare->isEnabled());
    EXPECT_EQ(spinner.imgPrepare->picture(), QStringLiteral("btn_prepare_for_spin.bmp"));
    for (QWidget* control : { static_cast<QWidget*>(spinner.imgSpin), static_cast<QWidget*>(spinner.imgUseForAll),
             static_cast<QWidget*>(spinner.imgClearAll), static_cast<QWidget*>(spinner.txtAddSyn),
             static_cast<QWidget*>(spinner.imgAddSyn) })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(MainWorkspaceTest, HandOverWithNoResetsThePreparedSpinner)
{
    fill();
    spinner.txtDisplaySyn->setPlainText(QStringLiteral("synonyms"));
    messages.answerYesNoCancel(Messages::No);
    // The answer No resets the prepared spinner before it takes the preview's body.
    EXPECT_TRUE(commands.handOverToSpinner());
    EXPECT_EQ(spinner.rtbArticle->text(), QStringLiteral("Dog food here."));
    // The blue format set at index 20 of the preview lands on index 6 here, so the formats shift
    // along with the dropped header.
    EXPECT_EQ(spinner.rtbArticle->format(6).color, kBlue);
    EXPECT_FALSE(spinner.rtbArticle->locked());
    EXPECT_EQ(spinner.txtDisplaySyn->toPlainText(), QString());
    EXPECT_EQ(spinner.txtArticleTitle->text(), QString());
    EXPECT_EQ(spinner.strReserved, QString());
    EXPECT_TRUE(spinner.colWrdsinBlue.isEmpty());
    EXPECT_EQ(spinner.colBuffer, QStringList { QStringLiteral("food|meal\r\n") }); // not part of the reset
    EXPECT_TRUE(spinner.opAll->isChecked());
    // The count comes from the handed-over "Dog food here.", which has three words.
    EXPECT_EQ(spinner.lblTotalWords->text(), QStringLiteral("Total Words: 3"));
}

} // namespace

/*
 * Drives the main window directly, calling its click handlers and emitting its forms' signals. The
 * tests check switching between the writer, spinner and submitter, and the project commands those
 * forms share. SetUp clears the stored preview and loads the main form over a fresh program
 * folder, with scripted answers for message boxes and file dialogs. TearDown clears the global
 * command-line project path. Projects are saved from one form and read back through another, which
 * covers the state the forms hand to the project commands. The CommandLineProject tests build
 * their own main window, because the path must be set before Form_Load runs.
 */
#include "dialogs/frmSearch.h"
#include "platform/Db.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "shell/Main.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectFile.h"
#include "shell/frmMDIMain.h"
#include "spinner/frmSpinner.h"
#include "store/Connections.h"
#include "submitter/frmSubmitter.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/Mirelda.h"
#include "writer/MireldaResearch.h"
#include "writer/SentenceList.h"
#include "writer/frmPublishPopup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A word-count header, a blank line, then the article. Switching to the spinner hands over only
// the text after the blank line, as the first test expects.
const QString kPreview = QStringLiteral("(Words 3 )\r\n\r\nDog food here.");
const QRgb kBlue = qRgb(0, 0, 255);

// The main window loaded over a fresh program folder; the message boxes and file dialogs
// answer from the test.
class WorkWindowSwitchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // strLastPreviewRTF is global, so it is cleared here to keep a preview recorded by an
        // earlier test from carrying over.
        strLastPreviewRTF.clear();
        main.Form_Load();
    }
    // The path is global too; clearing it keeps one test's command-line project out of the next.
    void TearDown() override { strCmdProjectPath.clear(); }

    void writePreview(const QString& text)
    {
        // Every character gets a default format except the second to last, which is blue. For
        // kPreview that is the last "e" of "here", which is index 12 of the handed-over article
        // and is checked in the first test.
        CharFormats formats(text.size());
        formats[formats.size() - 2].color = kBlue;
        main.writer->rtbTextPreview->setRichText(text, formats);
    }

    TestProgramFolder folder { TestProgramFolder::allShipped() };
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    frmMDIMain main;
};

TEST_F(WorkWindowSwitchTest, SwitchingShowsOneWorkWindowAndHandsTheArticleOver)
{
    writePreview(kPreview);
    // The spinner comes to the front, the writer is hidden, and the button pictures swap to show
    // which form is active.
    main.imgSpinArticles_Click();
    EXPECT_FALSE(main.spinner->isHidden());
    EXPECT_TRUE(main.writer->isHidden());
    EXPECT_EQ(main.spinner->rtbArticle->text(), QStringLiteral("Dog food here."));
    EXPECT_EQ(main.spinner->rtbArticle->format(12).color, kBlue);
    EXPECT_EQ(main.imgSpinArticles->picture(), QStringLiteral("spin_article_rollover.bmp"));
    EXPECT_EQ(main.imgWriteArticle->picture(), QStringLiteral("write_article_normal.bmp"));
    // The switch clears the global blnWriterActive, and returning to the writer sets it again.
    EXPECT_FALSE(blnWriterActive);

    main.imgWriteArticle_Click();
    EXPECT_FALSE(main.writer->isHidden());
    EXPECT_TRUE(main.spinner->isHidden());
    EXPECT_EQ(main.imgWriteArticle->picture(), QStringLiteral("write_article_rollover.bmp"));
    EXPECT_TRUE(blnWriterActive);

    main.imgSubmitArticles_Click();
    EXPECT_FALSE(main.submitter->isHidden());
    EXPECT_TRUE(main.writer->isHidden());
    EXPECT_TRUE(main.submitter->blnLaunchWin);
    EXPECT_EQ(main.imgSubmitArticles->picture(), QStringLiteral("submit_article_rollover.bmp"));
    EXPECT_TRUE(blnWriterActive); // the submitter leaves it alone
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WorkWindowSwitchTest, CancelAtAPreparedSpinnerKeepsTheWriter)
{
    writePreview(kPreview);
    main.spinner->rtbArticle->setText(QStringLiteral("Prepared."));
    main.spinner->rtbArticle->setLocked(true);
    // A locked, non-empty spinner article makes the switch ask one question. Cancel keeps the
    // writer in front and leaves the prepared article untouched.
    messages.answerYesNoCancel(Messages::Cancel);
    main.imgSpinArticles_Click();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(main.spinner->isHidden());
    EXPECT_FALSE(main.writer->isHidden());
    EXPECT_EQ(main.spinner->rtbArticle->text(), QStringLiteral("Prepared."));
    EXPECT_EQ(main.imgWriteArticle->picture(), QStringLiteral("write_article_rollover.bmp"));
}

TEST_F(WorkWindowSwitchTest, ProjectSavedFromTheWindowsOpensWithTheSameState)
{
    Mirelda& writer = *main.writer;
    frmSpinner& spinner = *main.spinner;
    new QTreeWidgetItem(writer.lvSubTopicKeyword, QStringList { QStringLiteral("Cats, dogs") });
    writer.txtSearchKeyword->setText(QStringLiteral("pet food"));
    writer.lstSentence->addSentence(QStringLiteral("A sentence."));
    writer.colSentenceUrls = { QStringLiteral("http://127.0.0.1/a") };
    writePreview(kPreview);
    spinner.txtArticleTitle->setText(QStringLiteral("Title"));
    spinner.rtbArticle->setRichText(QStringLiteral("Dog food."), CharFormats(9, CharFormat { kBlue, true }));
    spinner.rtbArticle->setLocked(true);
    spinner.opAll->setChecked(true);
    spinner.iCountPink = 1;
    spinner.strReserved = QStringLiteral("dog");
    // The same item form the spinner uses for blue words: the word, the æ separator, then its key
    // 5_9.
    spinner.colWrdsinBlue = { QStringLiteral("food\u00e65_9") };
    // The RTF of both editors is taken now and compared after reopening, so text and colours must
    // survive Save, New and Open.
    const QString previewRtf = Rtf::write(writer.rtbTextPreview->text(), writer.rtbTextPreview->formats());
    const QString articleRtf = Rtf::write(spinner.rtbArticle->text(), spinner.rtbArticle->formats());

    // The scripted dialogs answer the next file dialog with this path.
    dialogs.answer(folder.filePath(QStringLiteral("p.vlr")));
    emit spinner.saveProjectRequested();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Project saved successfully.") });

    // No declines saving, so New clears the forms; the checks after Open then show that the state
    // comes from the file, not from leftovers.
    messages.answerYesNoCancel(Messages::No);
    emit writer.newProjectRequested();
    EXPECT_EQ(writer.lstSentence->count(), 0);
    EXPECT_EQ(spinner.rtbArticle->text(), QString());
    EXPECT_FALSE(spinner.rtbArticle->locked());

    dialogs.answer(folder.filePath(QStringLiteral("p.vlr")));
    emit writer.openProjectRequested();
    ASSERT_EQ(writer.lvSubTopicKeyword->topLevelItemCount(), 1);
    EXPECT_EQ(writer.lvSubTopicKeyword->topLevelItem(0)->text(0), QStringLiteral("Cats, dogs"));
    EXPECT_EQ(writer.txtSearchKeyword->text(), QStringLiteral("pet food"));
    EXPECT_EQ(writer.lstSentence->sentences(), QStringList { QStringLiteral("A sentence.") });
    EXPECT_EQ(writer.colSentenceUrls, QStringList { QStringLiteral("http://127.0.0.1/a") });
    EXPECT_EQ(Rtf::write(writer.rtbTextPreview->text(), writer.rtbTextPreview->formats()), previewRtf);
    EXPECT_EQ(Rtf::write(spinner.rtbArticle->text(), spinner.rtbArticle->formats()), articleRtf);
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("Title"));
    EXPECT_TRUE(spinner.rtbArticle->locked());
    EXPECT_TRUE(spinner.opAll->isChecked());
    EXPECT_EQ(spinner.strReserved, QStringLiteral("dog"));
    EXPECT_EQ(spinner.colWrdsinBlue, QStringList { QStringLiteral("food\u00e65_9") });
    // Besides the saved fields, the change label and which of Prepare and Spin is enabled must
    // match the reopened article.
    EXPECT_EQ(spinner.lblChange->text(), QStringLiteral("50%"));
    EXPECT_FALSE(spinner.imgPrepare->isEnabled());
    EXPECT_TRUE(spinner.imgSpin->isEnabled());
    // Opening a file makes it the current project path, unlike a project given on the command
    // line.
    EXPECT_EQ(main.projectCommands()->strProjectPath, folder.filePath(QStringLiteral("p.vlr")));

    // The loaded preview counts as handed over: the spinner keeps the loaded article.
    main.imgSpinArticles_Click();
    EXPECT_EQ(Rtf::write(spinner.rtbArticle->text(), spinner.rtbArticle->formats()), articleRtf);
}

// Open replaces the spinner's title and article and the writer's preview and keyword: the
// question New asks comes first, before the file is chosen.
TEST_F(WorkWindowSwitchTest, OpenAsksToSaveUnsavedWorkBeforeTheFileIsChosen)
{
    const QString question = QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?");
    const QString other = folder.filePath(QStringLiteral("other.vlr"));
    ProjectState otherProject;
    otherProject.title = QStringLiteral("Other title");
    otherProject.articleRtf = Rtf::write(QStringLiteral("Other article."), CharFormats(14));
    SaveProject(other, otherProject);

    // The window is shown so that the key clicks reach the views as typed input.
    main.show();
    main.imgSpinArticles_Click();
    frmSpinner& spinner = *main.spinner;
    // The text is typed through the views rather than set directly, and the question that follows
    // shows the edits count as unsaved work.
    QTest::keyClicks(spinner.txtArticleTitleView, QStringLiteral("My title"));
    QTest::keyClicks(spinner.rtbArticleView, QStringLiteral("Dogs bark at night."));

    messages.answerYesNoCancel(Messages::Cancel);
    QTest::mouseClick(spinner.imgOpenProject, Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList { question });
    EXPECT_TRUE(dialogs.titles.isEmpty()) << "no file is chosen after Cancel";
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("My title"));
    EXPECT_EQ(spinner.rtbArticle->text(), QStringLiteral("Dogs bark at night."));

    // Yes saves the work first; then the chosen project opens.
    const QString mine = folder.filePath(QStringLiteral("mine.vlr"));
    // Answers are used in order: Yes to the question, then mine for the Save dialog and other for
    // the Open dialog.
    messages.answerYesNoCancel(Messages::Yes);
    dialogs.answer(mine);
    dialogs.answer(other);
    QTest::mouseClick(spinner.imgOpenProject, Qt::LeftButton);
    // Save comes before Open, so the work is written before the other project replaces it.
    EXPECT_EQ(dialogs.titles, (QStringList { QStringLiteral("Save Project"), QStringLiteral("Open Project") }));
    EXPECT_EQ(LoadProject(mine).title, QStringLiteral("My title"));
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("Other title"));
    EXPECT_EQ(spinner.rtbArticle->text(), QStringLiteral("Other article."));

    // Nothing changed since that project was opened: no question.
    messages.shown.clear();
    // Reopening mine brings back the title that the Yes answer saved.
    dialogs.answer(mine);
    QTest::mouseClick(spinner.imgOpenProject, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("My title"));
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

// A project a newer version wrote is refused whole, so that no save can drop what this
// version does not know; a saved project carries the version of its format.
TEST_F(WorkWindowSwitchTest, AProjectOfANewerVersionIsRefusedAndTheWorkStays)
{
    frmSpinner& spinner = *main.spinner;
    spinner.txtArticleTitle->setText(QStringLiteral("Kept title"));
    spinner.rtbArticle->setText(QStringLiteral("Kept article."));
    const QString mine = folder.filePath(QStringLiteral("mine.vlr"));
    dialogs.answer(mine);
    emit spinner.saveProjectRequested();
    EXPECT_TRUE(folder.read(QStringLiteral("mine.vlr")).contains("<VLR version=\"1\">"));

    QByteArray newer = folder.read(QStringLiteral("mine.vlr"));
    // The copy claims version 7, adds an element this version lacks and changes the title, so any
    // partial load would show in the title.
    newer.replace("<VLR version=\"1\">", "<VLR version=\"7\"><Outline>Kept by the newer version</Outline>")
        .replace("Kept title", "Newer title");
    folder.write(QStringLiteral("newer.vlr"), newer);
    messages.shown.clear();
    dialogs.answer(folder.filePath(QStringLiteral("newer.vlr")));
    emit spinner.openProjectRequested();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().contains(QLatin1String("newer version of Velloric")))
        << messages.shown.first().toStdString();
    EXPECT_EQ(spinner.txtArticleTitle->text(), QStringLiteral("Kept title"));
    // The current project stays mine, so a later save still goes to the file this version wrote.
    EXPECT_EQ(main.projectCommands()->strProjectPath, mine);
    // The refused file is left exactly as it was written.
    EXPECT_EQ(folder.read(QStringLiteral("newer.vlr")), newer);
}

TEST_F(WorkWindowSwitchTest, PublishButtonOpensThePopup)
{
    writePreview(kPreview);
    emit main.writer->publishRequested();
    auto* popup = main.findChild<frmPublishPopup*>();
    ASSERT_NE(popup, nullptr);
    // The main window is disabled while the popup is open, and closing the popup enables it and
    // the writer again.
    EXPECT_FALSE(main.isEnabled());
    emit popup->imgClose->clicked();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.writer->isEnabled());
}

TEST_F(WorkWindowSwitchTest, ResearchQuestionAsksAgainUntilTheSaveReallySaved)
{
    writePreview(kPreview);
    main.writer->lstSentence->addSentence(QStringLiteral("A listed sentence."));
    messages.answerYesNoCancel(Messages::Yes); // the Save dialog is then cancelled
    messages.answerYesNoCancel(Messages::Cancel);
    // Yes followed by a cancelled save does not count as saved, so the question comes again.
    // Cancel then stops the research, and the sentence list keeps its one entry.
    main.writer->imgResearch_Click();

    const QString question = QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?");
    EXPECT_EQ(messages.shown, QStringList({ question, question }));
    EXPECT_EQ(dialogs.titles, QStringList { QStringLiteral("Save Project") });
    EXPECT_EQ(main.writer->lstSentence->count(), 1);
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

TEST(CommandLineProject, OpensAtStartWithoutBecomingTheCurrentFile)
{
    TestProgramFolder folder { TestProgramFolder::allShipped() };
    ScriptedMessages messages;
    ProjectState project;
    project.searchKeyword = QStringLiteral("from the command line");
    // The preview is written without formats. After loading, strLastPreviewRTF must equal the
    // editor's own RTF, so the loaded preview counts as handed over.
    project.previewRtf = Rtf::write(kPreview, {});
    project.articleRtf = Rtf::write(QString(), {});
    project.replacementStore = QStringLiteral("<Root></Root>");
    SaveProject(folder.filePath(QStringLiteral("cmd.vlr")), project);

    // The global is set before Form_Load and cleared right after it, so only this main window sees
    // the path.
    strCmdProjectPath = folder.filePath(QStringLiteral("cmd.vlr"));
    strLastPreviewRTF.clear();
    frmMDIMain main;
    main.Form_Load();
    strCmdProjectPath.clear();
    EXPECT_EQ(main.writer->txtSearchKeyword->text(), QStringLiteral("from the command line"));
    EXPECT_EQ(main.spinner->lblChange->text(), QStringLiteral("0%"));
    EXPECT_TRUE(main.spinner->imgPrepare->isEnabled());
    // The command-line project is opened but does not become the current project path.
    EXPECT_EQ(main.projectCommands()->strProjectPath, QString());
    EXPECT_EQ(
        strLastPreviewRTF, Rtf::write(main.writer->rtbTextPreview->text(), main.writer->rtbTextPreview->formats()));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// An unreadable file shows one message, and the window still comes up enabled with the writer in
// front.
TEST(CommandLineProject, AnUnreadableProjectIsReportedAndTheProgramStarts)
{
    TestProgramFolder folder { TestProgramFolder::allShipped() };
    ScriptedMessages messages;
    folder.write(QStringLiteral("bad.vlr"), "not a project");
    strCmdProjectPath = folder.filePath(QStringLiteral("bad.vlr"));
    frmMDIMain main;
    main.Form_Load();
    strCmdProjectPath.clear();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(main.writer->isHidden());
}

} // namespace

TEST_F(WorkWindowSwitchTest, TheSubmitterOpensItsDialogsFromTheMainWindow)
{
    main.imgSubmitArticles_Click();
    // The search dialog becomes a child of the main window, and the submitter stays enabled.
    main.submitter->imgSearch_Click();
    EXPECT_NE(main.findChild<frmSearch*>(), nullptr);
    EXPECT_TRUE(main.submitter->isEnabled());
}

TEST_F(WorkWindowSwitchTest, TheDirectoryTheSearchFindsIsTheCurrentOne)
{
    {
        // The session lives only in this block, so the rows are inserted before the submitter
        // reads the directories.
        Db::Session session(Store::OpenLocalConnection());
        session.run(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL) values "
                                   "(1, 'Apple', 'http://a.test/'), (2, 'Banana', 'http://b.test/'), "
                                   "(3, 'Blueberry', 'http://c.test/'), (4, 'Cherry', 'http://d.test/')"));
    }
    main.imgSubmitArticles_Click();
    frmSubmitter& submitter = *main.submitter;
    submitter.refreshDirectoryList(true);
    const ReportList& list = submitter.directoryList();
    QList<int> found; // the rows whose names begin with "b", in list order
    for (int position = 0; position < list.count(); ++position) {
        if (list.row(position).columnText(2).startsWith(QLatin1Char('B')))
            found.append(position);
    }
    ASSERT_EQ(found.size(), 2);
    // Selection starts at row 0, so each search moves forward from there.
    submitter.selectOnly(0);
    submitter.ListView1_Click();

    submitter.imgSearch_Click();
    auto* search = main.findChild<frmSearch*>();
    ASSERT_NE(search, nullptr);
    search->txtSearch->setText(QStringLiteral("b"));
    for (int hit : found) {
        search->FindNextDirectory(); // the hits before stay selected too
        EXPECT_EQ(submitter.highlightedRow(), hit);
        // lblDirId must equal the part of the hit's dircol entry before the first "__".
        EXPECT_EQ(submitter.lblDirId, submitter.dircol.at(hit).section(QStringLiteral("__"), 0, 0));
    }
}

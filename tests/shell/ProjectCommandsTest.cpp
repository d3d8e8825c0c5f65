/*
 * Drives ProjectCommands against a FakeWorkspace that holds the writer's and the spinner's state
 * as plain fields. Message boxes and file dialogs are scripted, and a test program folder holds
 * try.xml, the replacement store, which starts as kStore. Each test scripts its answers first,
 * then calls a command such as cmdSaveProject_Click, cmdNewProject_Click, cmdOpenProject_Click or
 * handOverToSpinner. It then checks the messages shown, the dialog titles, what reached disk, and
 * the strProjectPath and blnSaved state left behind. ProjectCommands receives the fixture's
 * workspace and m_lastPreview by reference, so its effects on them can be read directly.
 */
#include "shell/ProjectCommands.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "shell/ProjectWorkspace.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Written into try.xml before every test. store() is compared against it to tell whether a command
// left the store alone or rewrote it; an emptied store reads back as "<Root></Root>" followed by
// CRLF.
const QByteArray kStore
    = "<Root><SynonymReplacement><Index>1_4</Index><Synonyms>hound</Synonyms></SynonymReplacement></Root>";
// The header "(Words 3 )\r\n\r\n" is 14 characters, so the article "Dog food here." starts at
// index 14; the hand-over strips that header and its line breaks.
const QString kPreview = QStringLiteral("(Words 3 )\r\n\r\nDog food here.");
// These exact question texts are compared against what the commands show, so any change of wording
// must be made here too.
const QString kQuestionNew = QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?");
const QString kQuestionSpinner = QStringLiteral(
    "You have unsaved changes in article spinner. Please save your project, or all changes will be lost.\r\n"
    "Do you want to save them?");
// A character format used only to check, by equality, that formatting travels with copied text.
const CharFormat kPink { qRgb(175, 0, 176), false };

// The writer's and the spinner's state as plain fields.
class FakeWorkspace final : public ProjectWorkspace {
public:
    RichTextBox previewBox, articleBox;
    QStringList subTopics, sentences, urls;
    QString keyword, title, reserved, changeCaption;
    // The defaults differ (opAll false, opSelected true). Because fillWork flips both, a round
    // trip that swaps or drops either one is noticed.
    bool opAll = false, opSelected = true;
    qint32 countPink = 0;
    QStringList blue, buffer;
    // Stays empty until showPrepareState is called, so a test can tell "never called" from "called
    // with false".
    std::optional<bool> prepared;
    // Records each resetSpinner kind in call order; an empty list means the spinner was never
    // reset.
    QList<SpinnerReset> resets;
    // Counts newWriterProject calls so a test can tell whether New went ahead.
    int newWriterProjects = 0;

    RichTextBox& preview() override { return previewBox; }
    int sentenceRowCount() const override { return int(sentences.size()); }
    // The preview goes out as RTF, so its character formats travel with its text.
    void collectWriter(ProjectState& p) const override
    {
        p.subTopics = subTopics;
        p.searchKeyword = keyword;
        p.previewRtf = Rtf::write(previewBox.text(), previewBox.formats());
        p.sentences = sentences;
        p.sentenceUrls = urls;
    }
    // Lists are appended rather than replaced, so rows already in the writer stay in front of the
    // loaded ones; a state without a keyword (nullopt) keeps the current keyword.
    void applyWriter(const ProjectState& p) override
    {
        subTopics += p.subTopics;
        keyword = p.searchKeyword.value_or(keyword);
        sentences += p.sentences;
        urls += p.sentenceUrls;
        const Rtf::RichText rich = Rtf::read(p.previewRtf);
        previewBox.setRichText(rich.text, rich.formats);
    }
    // Clears only the writer's fields; the spinner is cleared separately through resetSpinner.
    void newWriterProject() override
    {
        ++newWriterProjects;
        subTopics.clear();
        sentences.clear();
        urls.clear();
        keyword.clear();
        previewBox.setText({});
    }
    RichTextBox& article() override { return articleBox; }
    void collectSpinner(ProjectState& p) const override
    {
        p.title = title;
        p.articleRtf = Rtf::write(articleBox.text(), articleBox.formats());
        p.reserved = reserved;
        p.articleLocked = articleBox.locked();
        p.opAll = opAll;
        p.opSelected = opSelected;
        p.countPink = countPink;
        p.wordsInBlue = blue;
        p.buffer = buffer;
    }
    void applySpinner(const ProjectState& p) override
    {
        title = p.title;
        const Rtf::RichText rich = Rtf::read(p.articleRtf);
        articleBox.setRichText(rich.text, rich.formats);
        reserved = p.reserved;
        articleBox.setLocked(p.articleLocked);
        opAll = p.opAll;
        opSelected = p.opSelected;
        countPink = p.countPink;
        blue = p.wordsInBlue;
        buffer = p.buffer;
    }
    // The Open kind keeps the lock flag and the HandOver kind keeps the article text the hand-over
    // just copied in. Every kind clears the blue list, title, reserved words, pink count and
    // change caption, but not the buffer.
    void resetSpinner(SpinnerReset kind) override
    {
        resets.append(kind);
        if (kind != SpinnerReset::Open)
            articleBox.setLocked(false);
        if (kind != SpinnerReset::HandOver)
            articleBox.setText({});
        blue.clear();
        title.clear();
        reserved.clear();
        countPink = 0;
        changeCaption.clear();
    }
    // Counts the article's non-empty space-separated words; "Dog food here." gives "Total Words:
    // 3". The tests expect a pink count of 2 with this caption to show as 66.67%.
    QString totalWordsCaption() const override
    {
        return QStringLiteral("Total Words: %1")
            .arg(articleBox.text().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    void setChangeCaption(const QString& caption) override { changeCaption = caption; }
    void showPrepareState(bool isPrepared) override { prepared = isPrepared; }
};

class ProjectCommandsTest : public testing::Test {
protected:
    // Every test starts with kStore in try.xml, so store() can show whether a command reset the
    // store.
    void SetUp() override { m_folder.write(QStringLiteral("try.xml"), kStore); }

    QString file(const QString& name) const { return m_folder.filePath(name); }
    // The raw bytes of try.xml, including any trailing CRLF a write added.
    QByteArray store() const { return m_folder.read(QStringLiteral("try.xml")); }

    // A writer with a researched article and a prepared spinner.
    void fillWork()
    {
        m_work.subTopics = { QStringLiteral("Intro"), QStringLiteral("Cats, dogs") };
        m_work.keyword = QStringLiteral("dog food");
        m_work.sentences = { QStringLiteral("One."), QStringLiteral("Two.") };
        m_work.urls = { QStringLiteral("http://127.0.0.1/1"), QStringLiteral("http://127.0.0.1/2") };
        // One format per preview character. Index 14 is the first character after the 14-character
        // header, so only the article's "D" is pink.
        CharFormats formats(kPreview.size());
        formats[14] = kPink;
        m_work.previewBox.setRichText(kPreview, formats);
        // Fourteen pink formats, one for each character of "Dog food here.", plus the lock below,
        // make the spinner prepared.
        m_work.articleBox.setRichText(QStringLiteral("Dog food here."), CharFormats(14, kPink));
        m_work.articleBox.setLocked(true);
        m_work.title = QStringLiteral("Title");
        m_work.reserved = QStringLiteral("dog");
        m_work.opAll = true;
        m_work.opSelected = false;
        m_work.countPink = 2;
        m_work.blue = { QStringLiteral("food\u00e65_9") };
        m_work.buffer = { QStringLiteral("food|meal\r\n") };
    }

    // Members are built in declaration order, so m_commands comes after the workspace and the
    // m_lastPreview it refers to. The C locale keeps the percentage's decimal separator a dot.
    ScopedDefaultLocale m_locale { QLocale::c() };
    TestProgramFolder m_folder;
    ScriptedMessages m_messages;
    ScriptedFileDialogs m_dialogs;
    FakeWorkspace m_work;
    QString m_lastPreview;
    ProjectCommands m_commands { m_work, m_lastPreview };
};

// ---- Save ------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveWithNothingToSave)
{
    // With the preview and the article both empty, the command only reports the missing article
    // and opens no Save dialog.
    m_commands.cmdSaveProject_Click();
    EXPECT_EQ(m_messages.shown, QStringList { QStringLiteral("Please create an article before saving.") });
    EXPECT_TRUE(m_dialogs.titles.isEmpty());
}

TEST_F(ProjectCommandsTest, SaveCopiesTheWrittenArticleIntoAnEmptySpinnerFirst)
{
    // Each case pairs a preview with an empty article. After a "(Words n )" header and its CRLF
    // pair, leading blanks and line breaks go too, so " \r\n  Two words" becomes "Two words". A
    // header without that break, or text with no header at all, is copied unchanged.
    const struct {
        QString preview;
        QString copied;
    } cases[] = {
        { kPreview, QStringLiteral("Dog food here.") },
        { QStringLiteral("(Words 2 )\r\n\r\n \r\n  Two words"), QStringLiteral("Two words") },
        { QStringLiteral("(Words 2 ) edited, no break"), QStringLiteral("(Words 2 ) edited, no break") },
        { QStringLiteral("No header\r\nat all"), QStringLiteral("No header\r\nat all") },
    };
    for (const auto& c : cases) {
        m_work.previewBox.setText(c.preview);
        m_work.articleBox.setText({});
        m_commands.cmdSaveProject_Click(); // the dialog is cancelled
        EXPECT_EQ(m_work.articleBox.text(), c.copied);
    }
    // All four dialogs were cancelled: nothing was reported and no project path was kept.
    EXPECT_EQ(m_dialogs.titles.size(), 4);
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_EQ(m_commands.strProjectPath, QString());
}

TEST_F(ProjectCommandsTest, SaveAsksForAPlaceOnceThenWritesThere)
{
    fillWork();
    // A single scripted answer: the first Save shows the dialog, keeps the path and reports
    // success.
    m_dialogs.answer(file(QStringLiteral("a.vlr")));
    m_commands.cmdSaveProject_Click();
    EXPECT_EQ(m_dialogs.titles, QStringList { QStringLiteral("Save Project") });
    EXPECT_TRUE(m_commands.blnSaved);
    EXPECT_EQ(m_messages.shown, QStringList { QStringLiteral("Project saved successfully.") });
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("a.vlr"))));

    // Removing the file proves that the second Save rewrites it at the kept path without another
    // dialog; the title count stays at one.
    QFile::remove(file(QStringLiteral("a.vlr")));
    m_commands.cmdSaveProject_Click();
    EXPECT_EQ(m_dialogs.titles.size(), 1);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("a.vlr"))));
}

TEST_F(ProjectCommandsTest, SaveGivesANameWithoutExtensionTheProjectOne)
{
    fillWork();
    // Only a final name with no suffix gets ".vlr": "plain" becomes "plain.vlr" and "other.txt"
    // keeps its own suffix. The dot in "dotted.dir" belongs to the folder, so "name" still gets
    // ".vlr".
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        { "plain", "plain.vlr" },
        { "kept.vlr", "kept.vlr" },
        { "other.txt", "other.txt" },
        { "dotted.dir/name", "dotted.dir/name.vlr" },
    };
    // Creates the dotted.dir folder so the save into it can succeed.
    m_folder.write(QStringLiteral("dotted.dir/keep"), "");
    for (const auto& c : cases) {
        // Clearing the path forces a Save dialog in each round.
        m_commands.strProjectPath.clear();
        m_dialogs.answer(file(QString::fromLatin1(c.typed)));
        m_commands.cmdSaveProject_Click();
        EXPECT_EQ(m_commands.strProjectPath, file(QString::fromLatin1(c.written))) << c.typed;
        EXPECT_TRUE(QFile::exists(file(QString::fromLatin1(c.written)))) << c.typed;
    }
}

TEST_F(ProjectCommandsTest, ReplacingAnExistingFile)
{
    fillWork();
    // Yes overwrites the file and keeps the path; No and Cancel keep the old bytes and keep no
    // path. blnSaved is preset true and only No clears it, so after Cancel the earlier flag stays.
    const struct {
        int answer;
        bool written;
        QString path;
    } cases[] = {
        { Messages::Yes, true, file(QStringLiteral("old.vlr")) },
        { Messages::No, false, QString() },
        { Messages::Cancel, false, QString() },
    };
    for (const auto& c : cases) {
        // Rewritten in each round, so every answer starts from an existing file with known
        // content.
        m_folder.write(QStringLiteral("old.vlr"), "old");
        m_commands.strProjectPath.clear();
        m_commands.blnSaved = true;
        m_dialogs.answer(file(QStringLiteral("old.vlr")));
        m_messages.answerYesNoCancel(c.answer);
        m_commands.cmdSaveProject_Click();
        // The replace question is the first message shown, and it names the full path.
        EXPECT_EQ(m_messages.shown.first(),
            file(QStringLiteral("old.vlr"))
                + QStringLiteral(" already exists...\nWould you like to replace the existing file?"));
        EXPECT_EQ(m_folder.read(QStringLiteral("old.vlr")) != "old", c.written) << c.answer;
        EXPECT_EQ(m_commands.strProjectPath, c.path) << c.answer;
        EXPECT_EQ(m_commands.blnSaved, c.answer != Messages::No) << c.answer;
        m_messages.shown.clear();
    }
}

TEST_F(ProjectCommandsTest, FailedSaveIsReportedAndForgetsThePlace)
{
    fillWork();
    // The folder does not exist, so the write fails.
    m_dialogs.answer(file(QStringLiteral("no/such/folder/a.vlr")));
    m_commands.cmdSaveProject_Click();
    // Exactly one message, the failure. The path is dropped, so the next Save shows the dialog
    // again.
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown.first().contains(QLatin1String("could not be saved")));
    EXPECT_FALSE(m_commands.blnSaved);
    EXPECT_EQ(m_commands.strProjectPath, QString());
}

// ---- New -------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, NewWithoutWorkAsksNothing)
{
    // A keyword alone and an unlocked article made only of blanks are not treated as work to lose.
    // There is no question, yet both windows are reset, the store is emptied and the path is
    // dropped.
    m_work.keyword = QStringLiteral("kept until reset");
    m_work.articleBox.setText(QStringLiteral("   "));
    m_commands.strProjectPath = file(QStringLiteral("a.vlr"));
    m_commands.cmdNewProject_Click();
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_EQ(m_work.newWriterProjects, 1);
    EXPECT_EQ(m_work.resets, QList { ProjectWorkspace::SpinnerReset::NewProject });
    EXPECT_EQ(store(), QByteArray("<Root></Root>\r\n"));
    EXPECT_EQ(m_commands.strProjectPath, QString());
}

TEST_F(ProjectCommandsTest, NewCancelledChangesNothing)
{
    fillWork();
    m_commands.strProjectPath = file(QStringLiteral("a.vlr"));
    // Cancel leaves the workspace, the store and the path exactly as they were.
    m_messages.answerYesNoCancel(Messages::Cancel);
    m_commands.cmdNewProject_Click();
    EXPECT_EQ(m_messages.shown, QStringList { kQuestionNew });
    EXPECT_EQ(m_work.newWriterProjects, 0);
    EXPECT_TRUE(m_work.resets.isEmpty());
    EXPECT_EQ(store(), kStore);
    EXPECT_EQ(m_commands.strProjectPath, file(QStringLiteral("a.vlr")));
}

TEST_F(ProjectCommandsTest, NewAsksAgainUntilASaveSucceedsOrNo)
{
    fillWork();
    m_messages.answerYesNoCancel(Messages::Yes); // the Save dialog is cancelled: asked again
    m_messages.answerYesNoCancel(Messages::Yes);
    // The first Save dialog is cancelled by an empty answer and the second names kept.vlr. The
    // question repeats until the save succeeds; New then proceeds, and blnSaved ends false for the
    // fresh project.
    m_dialogs.answer(QString());
    m_dialogs.answer(file(QStringLiteral("kept.vlr")));
    m_commands.cmdNewProject_Click();
    EXPECT_EQ(
        m_messages.shown, (QStringList { kQuestionNew, kQuestionNew, QStringLiteral("Project saved successfully.") }));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("kept.vlr"))));
    EXPECT_EQ(m_work.newWriterProjects, 1);
    EXPECT_FALSE(m_commands.blnSaved);

    // Refilling makes the work unsaved again; No discards it after a single question.
    fillWork();
    m_messages.shown.clear();
    m_messages.answerYesNoCancel(Messages::No);
    m_commands.cmdNewProject_Click();
    EXPECT_EQ(m_messages.shown, QStringList { kQuestionNew });
    EXPECT_EQ(m_work.newWriterProjects, 2);
}

TEST_F(ProjectCommandsTest, OnlyChangesSinceTheLastSaveOrOpenCountAsUnsaved)
{
    fillWork();
    EXPECT_TRUE(m_commands.hasUnsavedChanges());
    m_dialogs.answer(file(QStringLiteral("p.vlr")));
    m_commands.cmdSaveProject_Click();
    m_messages.shown.clear();
    // Right after a save the collected state matches the saved one, so askToSaveChanges returns
    // true without asking anything.
    EXPECT_FALSE(m_commands.hasUnsavedChanges());
    EXPECT_TRUE(m_commands.askToSaveChanges());
    EXPECT_TRUE(m_messages.shown.isEmpty());

    // Any field of either window counts: here the spinner's title.
    m_work.title = QStringLiteral("Changed");
    EXPECT_TRUE(m_commands.hasUnsavedChanges());
    m_messages.answerYesNoCancel(Messages::Cancel);
    // Cancel makes askToSaveChanges return false after showing the question once.
    EXPECT_FALSE(m_commands.askToSaveChanges());
    EXPECT_EQ(m_messages.shown, QStringList { kQuestionNew });

    // Opening makes the opened project the saved state; what would be lost is asked about first.
    m_messages.answerYesNoCancel(Messages::No);
    m_dialogs.answer(file(QStringLiteral("p.vlr")));
    m_commands.cmdOpenProject_Click();
    EXPECT_FALSE(m_commands.hasUnsavedChanges());
    // Any later edit counts again, even removing a single sentence row.
    m_work.sentences.removeLast();
    EXPECT_TRUE(m_commands.hasUnsavedChanges());
}

// ---- Open ------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, OpenCancelledOrMissing)
{
    // No dialog answer is scripted, so Open is cancelled, yet the current path is still cleared.
    m_commands.strProjectPath = file(QStringLiteral("current.vlr"));
    m_commands.cmdOpenProject_Click();
    EXPECT_EQ(m_commands.strProjectPath, QString());
    EXPECT_EQ(m_dialogs.titles, QStringList { QStringLiteral("Open Project") });

    // A path to a missing file is reported, but it is kept as the project path and the spinner is
    // not reset.
    m_dialogs.answer(file(QStringLiteral("missing.vlr")));
    m_commands.cmdOpenProject_Click();
    EXPECT_EQ(
        m_messages.shown, QStringList { QStringLiteral("No Project Found. Please choose an existing project file.") });
    EXPECT_EQ(m_commands.strProjectPath, file(QStringLiteral("missing.vlr")));
    EXPECT_TRUE(m_work.resets.isEmpty());

    m_work.previewBox.setText(kPreview); // the next Save writes to that name without a dialog
    m_commands.cmdSaveProject_Click();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("missing.vlr"))));
    // Both titles come from the two Open dialogs; the Save after them added none.
    EXPECT_EQ(m_dialogs.titles.size(), 2);
}

TEST_F(ProjectCommandsTest, SavedProjectOpensWithTheSameState)
{
    fillWork();
    m_commands.strProjectPath = file(QStringLiteral("p.vlr"));
    m_commands.cmdSaveProject_Click();
    m_messages.shown.clear();
    // saved is a reference to m_work, so the values have to be copied into locals before New
    // clears them.
    const FakeWorkspace& saved = m_work;
    const QStringList subTopics = saved.subTopics, sentences = saved.sentences, urls = saved.urls;
    const QString previewRtf = Rtf::write(saved.previewBox.text(), saved.previewBox.formats());
    const QString articleRtf = Rtf::write(saved.articleBox.text(), saved.articleBox.formats());

    m_commands.cmdNewProject_Click(); // nothing changed since the save: no question
    // Rows typed after New. applyWriter appends the loaded rows after them, which is why "Kept
    // row." is expected first.
    m_work.sentences = { QStringLiteral("Kept row.") };
    m_work.urls = { QStringLiteral("http://127.0.0.1/kept") };

    m_messages.answerYesNoCancel(Messages::No); // the kept row is unsaved work
    m_dialogs.answer(file(QStringLiteral("p.vlr")));
    m_commands.cmdOpenProject_Click();
    EXPECT_EQ(m_messages.shown, QStringList { kQuestionNew });
    EXPECT_EQ(m_work.subTopics, subTopics);
    EXPECT_EQ(m_work.keyword, QStringLiteral("dog food"));
    EXPECT_EQ(m_work.sentences, QStringList { QStringLiteral("Kept row.") } + sentences);
    EXPECT_EQ(m_work.urls, QStringList { QStringLiteral("http://127.0.0.1/kept") } + urls);
    EXPECT_EQ(Rtf::write(m_work.previewBox.text(), m_work.previewBox.formats()), previewRtf);
    EXPECT_EQ(Rtf::write(m_work.articleBox.text(), m_work.articleBox.formats()), articleRtf);
    EXPECT_TRUE(m_work.articleBox.locked());
    EXPECT_EQ(m_work.title, QStringLiteral("Title"));
    EXPECT_EQ(m_work.countPink, 2);
    EXPECT_EQ(m_work.blue, QStringList { QStringLiteral("food\u00e65_9") });
    EXPECT_EQ(m_work.buffer, QStringList { QStringLiteral("food|meal\r\n") });
    // The store is rewritten from the project with a trailing CRLF. The caption comes from the
    // pink count 2 over the 3 words of "Dog food here.", which is 66.67%.
    EXPECT_EQ(store(), kStore + "\r\n");
    EXPECT_EQ(m_work.changeCaption, QStringLiteral("66.67%"));
    EXPECT_EQ(m_work.prepared, true);
    EXPECT_EQ(m_lastPreview, previewRtf);
    // The fake's Open reset keeps the lock flag, so the loaded lock is still visible; an opened
    // project is not marked saved.
    EXPECT_EQ(m_work.resets.last(), ProjectWorkspace::SpinnerReset::Open);
    EXPECT_EQ(m_commands.strProjectPath, file(QStringLiteral("p.vlr")));
    EXPECT_FALSE(m_commands.blnSaved);
}

TEST_F(ProjectCommandsTest, MalformedProjectChangesNothing)
{
    fillWork();
    m_commands.strProjectPath = file(QStringLiteral("current.vlr"));
    // A file that breaks off inside Article. After the No answer to the unsaved-changes question,
    // the parse error is the second message and names the file; the path, the workspace, the lock
    // and the store stay as before.
    m_folder.write(QStringLiteral("bad.vlr"), "<VLR><Keywords>__x</Keywords><Article>");
    m_messages.answerYesNoCancel(Messages::No);
    m_dialogs.answer(file(QStringLiteral("bad.vlr")));
    m_commands.cmdOpenProject_Click();
    ASSERT_EQ(m_messages.shown.size(), 2);
    EXPECT_TRUE(m_messages.shown.last().contains(file(QStringLiteral("bad.vlr"))));
    EXPECT_EQ(m_commands.strProjectPath, file(QStringLiteral("current.vlr")));
    EXPECT_TRUE(m_work.resets.isEmpty());
    EXPECT_TRUE(m_work.articleBox.locked());
    EXPECT_EQ(m_work.keyword, QStringLiteral("dog food"));
    EXPECT_EQ(store(), kStore);
}

TEST_F(ProjectCommandsTest, CommandLineProjectLoadsWithoutBecomingCurrent)
{
    fillWork();
    m_work.articleBox.setLocked(false);
    m_work.articleBox.setText(QString()); // no words: the change percentage must not fail
    // The file is written with SaveProject directly, so the new ProjectCommands below has no path
    // or saved state of its own.
    SaveProject(file(QStringLiteral("cmd.vlr")), [this] {
        ProjectState p;
        m_work.collectWriter(p);
        m_work.collectSpinner(p);
        return p;
    }());
    // A fresh workspace and commands object, so nothing from fillWork reaches them except through
    // the file.
    FakeWorkspace fresh;
    ProjectCommands commands(fresh, m_lastPreview);
    commands.loadCommandLineProject(file(QStringLiteral("cmd.vlr")));
    EXPECT_EQ(fresh.sentences, m_work.sentences);
    // Zero words give "0%", and the article saved unlocked shows as not prepared.
    EXPECT_EQ(fresh.changeCaption, QStringLiteral("0%"));
    EXPECT_EQ(fresh.prepared, false);
    // No spinner reset and no current path: a command-line load only applies the file.
    EXPECT_TRUE(fresh.resets.isEmpty());
    EXPECT_EQ(commands.strProjectPath, QString());
    EXPECT_EQ(store(), QByteArray("<Root></Root>\r\n")); // an empty store copy

    // A missing file is reported with a single message.
    commands.loadCommandLineProject(file(QStringLiteral("missing.vlr")));
    EXPECT_EQ(m_messages.shown.size(), 1);
}

// ---- The hand-over to the spinner ---------------------------------------------------

TEST_F(ProjectCommandsTest, HandOverToAnUnpreparedSpinner)
{
    EXPECT_TRUE(m_commands.handOverToSpinner()); // an empty preview hands nothing over
    EXPECT_EQ(m_work.articleBox.text(), QString());

    // Index 18 is the "f" of "food": 14 header characters plus "Dog ". Once the header is
    // stripped, it sits at article index 4.
    CharFormats formats(kPreview.size());
    formats[18] = kPink;
    m_work.previewBox.setRichText(kPreview, formats);
    // The article is not locked, so the typed text is replaced without a question.
    m_work.articleBox.setText(QStringLiteral("typed by the user"));
    EXPECT_TRUE(m_commands.handOverToSpinner());
    EXPECT_EQ(m_work.articleBox.text(), QStringLiteral("Dog food here."));
    EXPECT_EQ(m_work.articleBox.format(4), kPink);
    EXPECT_TRUE(m_messages.shown.isEmpty());

    m_work.articleBox.setText(QStringLiteral("edited in the spinner"));
    EXPECT_TRUE(m_commands.handOverToSpinner()); // the same preview again: kept
    EXPECT_EQ(m_work.articleBox.text(), QStringLiteral("edited in the spinner"));

    // The header and its line breaks are removed even from the middle of the text, leaving "Before
    // " joined to the rest.
    m_work.previewBox.setText(QStringLiteral("Before (Words 2 )\r\n\r\nNo header at the start"));
    EXPECT_TRUE(m_commands.handOverToSpinner());
    EXPECT_EQ(m_work.articleBox.text(), QStringLiteral("Before No header at the start"));

    // With no header, the preview is copied as it is.
    m_work.previewBox.setText(QStringLiteral("Plain article"));
    EXPECT_TRUE(m_commands.handOverToSpinner());
    EXPECT_EQ(m_work.articleBox.text(), QStringLiteral("Plain article"));
}

TEST_F(ProjectCommandsTest, HandOverToAPreparedSpinner)
{
    struct Case {
        const char* name;
        int answer;
        QString knownPath;
        QString dialog; // the Save dialog's answer; "" cancels it
        int replaceAnswer; // for an existing file; -1 when none
        bool switched;
        bool saved;
    };
    // Cancel keeps everything, and No switches without saving. Yes saves first, to the known path
    // or through the dialog, and switches only if that save succeeds; a cancelled dialog, or a
    // replace that is declined or cancelled, keeps the prepared spinner.
    const Case cases[] = {
        { "Cancel", Messages::Cancel, {}, {}, -1, false, false },
        { "No", Messages::No, {}, {}, -1, true, false },
        { "YesKnownPath", Messages::Yes, file(QStringLiteral("known.vlr")), {}, -1, true, true },
        { "YesDialogCancelled", Messages::Yes, {}, {}, -1, false, false },
        { "YesNewFile", Messages::Yes, {}, file(QStringLiteral("new.vlr")), -1, true, true },
        { "YesReplaceDeclined", Messages::Yes, {}, file(QStringLiteral("old.vlr")), Messages::No, false, false },
        { "YesReplaceCancelled", Messages::Yes, {}, file(QStringLiteral("old.vlr")), Messages::Cancel, false, false },
        { "YesReplaced", Messages::Yes, {}, file(QStringLiteral("old.vlr")), Messages::Yes, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds its files and its own workspace, commands and scripted seams, so
        // scripted answers cannot carry over from one case to the next.
        m_folder.write(QStringLiteral("try.xml"), kStore);
        m_folder.write(QStringLiteral("old.vlr"), "old");
        QFile::remove(file(QStringLiteral("known.vlr")));
        QFile::remove(file(QStringLiteral("new.vlr")));
        FakeWorkspace work;
        QString lastPreview = QStringLiteral("an older preview");
        ProjectCommands commands(work, lastPreview);
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        commands.strProjectPath = c.knownPath;
        work.previewBox.setText(kPreview);
        work.articleBox.setText(QStringLiteral("Prepared article"));
        work.articleBox.setLocked(true);
        messages.answerYesNoCancel(c.answer);
        dialogs.answer(c.dialog);
        // The replace question comes only when the dialog names old.vlr, which already exists.
        if (c.replaceAnswer >= 0)
            messages.answerYesNoCancel(c.replaceAnswer);

        EXPECT_EQ(commands.handOverToSpinner(), c.switched);
        EXPECT_EQ(messages.shown.first(), kQuestionSpinner);
        EXPECT_TRUE(messages.unexpected.isEmpty());
        EXPECT_EQ(messages.shown.size(), c.replaceAnswer >= 0 ? 2 : 1); // the save itself shows nothing
        const QString savedTo = c.knownPath.isEmpty() ? c.dialog : c.knownPath;
        // A save counts only if the target exists and no longer holds "old".
        EXPECT_EQ(c.saved && QFile::exists(savedTo) && m_folder.read(QFileInfo(savedTo).fileName()) != "old", c.saved);
        if (c.switched) {
            EXPECT_EQ(work.articleBox.text(), QStringLiteral("Dog food here."));
            EXPECT_FALSE(work.articleBox.locked());
            // In the fake, HandOver keeps the copied text, and the store is emptied. lastPreview
            // becomes the preview's RTF, the value that lets a later hand-over of the same preview
            // keep the article.
            EXPECT_EQ(work.resets, QList { ProjectWorkspace::SpinnerReset::HandOver });
            EXPECT_EQ(store(), QByteArray("<Root></Root>\r\n"));
            EXPECT_EQ(lastPreview, Rtf::write(work.previewBox.text(), work.previewBox.formats()));
            EXPECT_FALSE(commands.blnSaved);
        } else {
            EXPECT_EQ(work.articleBox.text(), QStringLiteral("Prepared article"));
            EXPECT_TRUE(work.articleBox.locked());
            EXPECT_TRUE(work.resets.isEmpty());
            EXPECT_EQ(store(), kStore);
            EXPECT_EQ(lastPreview, QStringLiteral("an older preview"));
        }
        // A replace that is declined or cancelled drops the path, so a later Save shows the dialog
        // again.
        if (c.replaceAnswer == Messages::No || c.replaceAnswer == Messages::Cancel) {
            EXPECT_EQ(commands.strProjectPath, QString());
        }
    }
}

} // namespace

/*
 * Tests Publisher's publishing of article text to the clipboard and to outside editors, and the
 * publish popup that frmPublishPopup opens over the writer. The fixture records every notice in
 * m_messages.shown and every program started in m_shell.started; the tests fill m_shell.installed
 * and m_shell.failing to choose which editors are found and which of them fail to start. Each test
 * begins with "before" on the clipboard, so a test can tell whether publishing touched it. Files
 * the editors were started on are checked for content, format and owner-only permissions.
 */
#include "writer/Publisher.h"
#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/frmPublishPopup.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The preview's word-count line, a CRLF blank line and a sentence with a non-ASCII letter, so that
// the file checks cover UTF-8 in plain text and the round trip through RTF.
const QString kArticle = QStringLiteral("(Words 3 )\r\n\r\nDog food café.");

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // An unreadable file yields empty content, so a comparison fails instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PublisherTest : public testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    TestProgramFolder m_folder;
    ScriptedMessages m_messages;
    RecordingShell m_shell;
};

TEST_F(PublisherTest, ClipboardTakesTheTextWhateverItIs)
{
    const struct {
        QString text;
        const char* notice;
    } cases[] = {
        { kArticle, "The Article Preview is copied to the clipboard." },
        { QStringLiteral("   "), "Please select data to copy to clipboard." },
    };
    // Whitespace-only text is still copied as it stands; only the notice differs ("Please select
    // data..." instead of "...is copied...").
    for (const auto& c : cases) {
        Publisher::publishToClipboard(c.text);
        EXPECT_EQ(clipboardText(), c.text);
        EXPECT_EQ(m_messages.shown.takeLast(), QString::fromUtf8(c.notice));
    }
}

TEST_F(PublisherTest, EmptyTextOpensNothing)
{
    m_shell.installed = { QStringLiteral("gedit"), QStringLiteral("abiword"), QStringLiteral("lowriter") };
    // Empty text shows each publisher's own "Please select" notice, starts no program and leaves
    // the clipboard at "before".
    Publisher::publishToNotepad({});
    Publisher::publishToWordPad({});
    Publisher::publishToWord({});
    EXPECT_EQ(m_messages.shown,
        (QStringList { QStringLiteral("Please select data to publish to Notepad."),
            QStringLiteral("Please select data to publish to WordPad."),
            QStringLiteral("Please select data to publish to Word.") }));
    EXPECT_TRUE(m_shell.started.isEmpty());
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
}

TEST_F(PublisherTest, EachEditorOpensItsOwnPrivateCopy)
{
    // One editor for each publisher, so the expected programs are known: mousepad twice for
    // Notepad, ted for WordPad and libreoffice for Word.
    m_shell.installed = { QStringLiteral("mousepad"), QStringLiteral("ted"), QStringLiteral("libreoffice") };
    Publisher::publishToNotepad(kArticle);
    Publisher::publishToNotepad(kArticle);
    Publisher::publishToWordPad(kArticle);
    Publisher::publishToWord(kArticle);
    // On failure the joined notices are printed, so the message that broke the expectation can be
    // seen.
    EXPECT_TRUE(m_messages.shown.isEmpty()) << qPrintable(m_messages.shown.join(QLatin1Char('|')));
    EXPECT_EQ(clipboardText(), kArticle);

    ASSERT_EQ(m_shell.started.size(), 4);
    const QString programs[] = { QStringLiteral("/usr/bin/mousepad"), QStringLiteral("/usr/bin/mousepad"),
        QStringLiteral("/usr/bin/ted"), QStringLiteral("/usr/bin/libreoffice") };
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const RecordingShell::Start& start = m_shell.started.at(i);
        EXPECT_EQ(start.program, programs[i]);
        files.append(start.arguments.last());
        // The copy must have no group read, other read or other execute bit, and its folder no
        // other read or execute bit, so only the owner can reach it.
        EXPECT_EQ(QFileInfo(files.last()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
        EXPECT_EQ(QFileInfo(QFileInfo(files.last()).path()).permissions() & (QFile::ReadOther | QFile::ExeOther), 0);
    }
    EXPECT_EQ(m_shell.started.at(3).arguments, (QStringList { QStringLiteral("--writer"), files.at(3) }));
    // Two Notepad publishings of the same text must not share a file.
    EXPECT_NE(files.at(0), files.at(1));
    EXPECT_EQ(QString::fromUtf8(fileContent(files.at(0))), kArticle);
    // The WordPad and Word copies are RTF, read as Latin-1 bytes and parsed back; their text must
    // equal the article, word-count line included.
    for (int i : { 2, 3 })
        EXPECT_EQ(Rtf::read(QString::fromLatin1(fileContent(files.at(i)))).text, kArticle);
    // The test removes each copy's folder itself.
    for (const QString& file : files)
        QDir(QFileInfo(file).path()).removeRecursively();
}

TEST_F(PublisherTest, MissingProgramsTakeTheirFailureNotices)
{
    m_shell.installed = { QStringLiteral("abiword") };
    // abiword is found but fails to start, and no Notepad or Word program is installed, so all
    // three publishers take their failure notices; Word's differs from the other two.
    m_shell.failing = { QStringLiteral("/usr/bin/abiword") }; // found, but does not start
    Publisher::publishToNotepad(kArticle);
    Publisher::publishToWordPad(kArticle);
    // The clipboard is reset here so that the last check concerns only publishToWord.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Publisher::publishToWord(kArticle);
    EXPECT_EQ(m_messages.shown,
        (QStringList { QStringLiteral("Unable to publish to Notepad. Please use Copy to ClipBoard option."),
            QStringLiteral("Unable to publish to WordPad. Please use Copy to ClipBoard option."),
            QStringLiteral("Microsoft Word is not installed on this system.") }));
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
}

TEST_F(PublisherTest, PrivateCopiesDoNotOutliveTheirUse)
{
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    // TMPDIR points at a fresh folder so the private copies can be counted there; the scope guard
    // restores it when the test ends.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", previous); });
    // Counts the subfolders of the temporary folder, one for each private copy.
    auto copies = [&] { return QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };

    m_shell.installed = { QStringLiteral("gedit"), QStringLiteral("abiword") };
    m_shell.failing = { QStringLiteral("/usr/bin/abiword") };
    Publisher::publishToWordPad(kArticle);
    // A WordPad start that fails leaves no copy behind.
    EXPECT_EQ(copies(), 0) << "no editor reads a copy it was not started on";

    Publisher::publishToNotepad(kArticle);
    Publisher::publishToNotepad(kArticle);
    ASSERT_EQ(m_shell.started.size(), 2);
    EXPECT_TRUE(QFile::exists(m_shell.started.at(0).arguments.last()));
    EXPECT_EQ(copies(), 2);
    // Both Notepad copies still exist until removePrivateCopies clears them.
    Publisher::removePrivateCopies();
    EXPECT_EQ(copies(), 0);
}

TEST_F(PublisherTest, PopupOpensOnlyForAnArticleAndReenablesOnClose)
{
    QWidget mainWindow;
    QWidget writer(&mainWindow);
    mainWindow.show();
    RichTextBox preview;

    const QString nothingToPublish = QStringLiteral(
        "There is no article to publish yet. Check sentences and move them into the Article Preview first.");
    // The second value holds only the word-count line and whitespace, which also counts as nothing
    // to publish.
    for (const QString& empty : { QString(), QStringLiteral("(Words  0 )\r\n\r\n  ") }) {
        preview.setText(empty);
        EXPECT_EQ(frmPublishPopup::open(preview, &writer, &mainWindow), nullptr);
        EXPECT_EQ(m_messages.shown.takeLast(), nothingToPublish);
        EXPECT_TRUE(mainWindow.isEnabled());
    }

    // The word-count line is the preview's, not the article's: it is not published.
    preview.setText(QStringLiteral("(Words  3 )\r\n\r\nDog food caf\u00e9."));
    QPointer<frmPublishPopup> popup = frmPublishPopup::open(preview, &writer, &mainWindow);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_FALSE(writer.isEnabled());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->imgClipboardCopy->isEnabled());

    // The copy button copies the article without the preview's word-count line, and the popup
    // stays open.
    emit popup->imgClipboardCopy->clicked();
    EXPECT_EQ(clipboardText(), QStringLiteral("Dog food caf\u00e9."));
    EXPECT_TRUE(popup->isVisible()); // publishing keeps it open

    emit popup->imgClose->clicked();
    // The popup is gone only once deferred deletes are processed; only then does the QPointer turn
    // null and the check that the windows are enabled again holds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(writer.isEnabled());
}

} // namespace

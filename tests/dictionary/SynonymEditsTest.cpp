#include "dictionary/SynonymEdits.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "platform/Failure.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace SynonymEdits;

namespace {

struct EditCase {
    const char* name;
    const char* before; // the letter file of the word
    const char* word;
    const char* synonym;
    const char* after;
};

class SynonymEditsTest : public testing::Test {
protected:
    void letterFile(const char* name, const char* content) const
    {
        folder.write(QString::fromUtf8(name), QByteArray(content));
    }
    QByteArray read(const char* name) const { return folder.read(QString::fromUtf8(name)); }

    TestProgramFolder folder;
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST_F(SynonymEditsTest, AddToAnExistingLine)
{
    const EditCase cases[] = {
        { "present in another case", "quick/fast\r\n", "quick", "Fast", "quick/fast\r\n" },
        { "new one kept as typed", "quick/fast\r\n", "quick", "Speedy", "quick/fast/Speedy\r\n" },
        { "the same again", "quick/fast/Speedy\r\n", "quick", "Speedy", "quick/fast/Speedy\r\n" },
        { "the head itself", "quick/fast\r\n", "quick", "quick", "quick/fast\r\n" },
        { "two at once", "quick/fast\r\n", "Quick", "speedy/rapid", "quick/fast/speedy/rapid\r\n" },
        { "two, one there", "quick/fast\r\n", "quick", "FAST/rapid", "quick/fast/rapid\r\n" },
        { "blank lines and blanks go", "  quiet/calm \r\n\r\n   \r\nquick/fast\r\n", "quick", "rapid",
            "quiet/calm\r\nquick/fast/rapid\r\n" },
        { "every line of the word", "quick/fast\r\nquick/rapid\r\n", "quick", "swift",
            "quick/fast/swift\r\nquick/rapid/swift\r\n" },
    };
    for (const EditCase& c : cases) {
        letterFile("qsynonyms.syn", c.before);
        AddSynonym(text(c.word), text(c.synonym));
        EXPECT_EQ(read("qsynonyms.syn"), QByteArray(c.after)) << c.name;
    }
}

TEST_F(SynonymEditsTest, AddANewHead)
{
    letterFile("zsynonyms.syn", "zoo/menagerie\r\n");
    letterFile("synonyms.syn", "zoo\r\n");
    AddSynonym(text("Zany"), text("Wacky"));
    AddSynonym(text("3D"), text("Solid"));
    EXPECT_EQ(read("zsynonyms.syn"), QByteArray("zoo/menagerie\r\nzany/wacky\r\n3d/solid\r\n"));
    EXPECT_EQ(read("synonyms.syn"), QByteArray("zoo\r\nzany/wacky\r\n3d/solid\r\n"));
}

// Files written by hand or by other tools may end without a line end; an added head still
// gets a line of its own in both files.
TEST_F(SynonymEditsTest, ANewHeadStartsALineOfItsOwn)
{
    const struct {
        const char* name;
        const char* letter;
        const char* headWords;
        const char* letterAfter;
        const char* headWordsAfter;
    } cases[] = {
        { "no line end", "apple/pome/fruit", "apple", "apple/pome/fruit\r\navocado/pear\r\n",
            "apple\r\navocado/pear\r\n" },
        { "line feed", "apple/pome\n", "apple\n", "apple/pome\navocado/pear\r\n", "apple\navocado/pear\r\n" },
        { "lone carriage return", "apple/pome\r", "apple\r", "apple/pome\ravocado/pear\r\n",
            "apple\ravocado/pear\r\n" },
        { "empty files", "", "", "avocado/pear\r\n", "avocado/pear\r\n" },
    };
    for (const auto& c : cases) {
        letterFile("asynonyms.syn", c.letter);
        letterFile("synonyms.syn", c.headWords);
        AddSynonym(text("Avocado"), text("Pear"));
        EXPECT_EQ(read("asynonyms.syn"), QByteArray(c.letterAfter)) << c.name;
        EXPECT_EQ(read("synonyms.syn"), QByteArray(c.headWordsAfter)) << c.name;
    }
    EXPECT_FALSE(QFile::exists(DictionaryFiles::pendingHeadPath())) << "a finished add leaves no note";
}

// What a kill during an add can leave behind, and what reading the dictionary makes of it:
// both files old or both new.
TEST_F(SynonymEditsTest, AnAddCutByAKillIsFinishedWhenTheDictionaryIsRead)
{
    const struct {
        const char* name;
        const char* letter; // the letter file as the kill left it
        const char* headWords;
        const char* headWordsAfter;
    } cases[] = {
        { "killed before the letter file", "apple/pome\r\n", "apple\r\n", "apple\r\n" },
        { "killed between the files", "apple/pome\r\navocado/pear\r\n", "apple\r\n", "apple\r\navocado/pear\r\n" },
        { "killed after both", "apple/pome\r\navocado/pear\r\n", "apple\r\navocado/pear\r\n",
            "apple\r\navocado/pear\r\n" },
    };
    for (const auto& c : cases) {
        letterFile("asynonyms.syn", c.letter);
        letterFile("synonyms.syn", c.headWords);
        letterFile("synonyms.pending", "avocado/pear\r\n");
        DictionaryCache::heads(DictionaryFiles::headWordFilePath());
        EXPECT_EQ(read("synonyms.syn"), QByteArray(c.headWordsAfter)) << c.name;
        EXPECT_EQ(read("asynonyms.syn"), QByteArray(c.letter)) << c.name;
        EXPECT_FALSE(QFile::exists(DictionaryFiles::pendingHeadPath())) << c.name;
    }

    // A new add finishes the note of the cut one before it writes its own.
    letterFile("asynonyms.syn", "apple/pome\r\navocado/pear\r\n");
    letterFile("synonyms.syn", "apple\r\n");
    letterFile("synonyms.pending", "avocado/pear\r\n");
    letterFile("bsynonyms.syn", "");
    AddSynonym(text("berry"), text("fruit"));
    EXPECT_EQ(read("synonyms.syn"), QByteArray("apple\r\navocado/pear\r\nberry/fruit\r\n"));
}

// A dragged phrase with "/" would be written as a second line of the head before the "/".
TEST_F(SynonymEditsTest, AWordWithASlashIsRefused)
{
    letterFile("asynonyms.syn", "and/plus\r\n");
    letterFile("synonyms.syn", "and\r\n");
    for (const char* word : { "and/or", "and/", "/and" }) {
        EXPECT_THROW(AddSynonym(text(word), text("either")), Failure) << word;
        EXPECT_EQ(read("asynonyms.syn"), QByteArray("and/plus\r\n")) << word;
        EXPECT_EQ(read("synonyms.syn"), QByteArray("and\r\n")) << word;
    }
}

TEST_F(SynonymEditsTest, AddNeedsTheLetterFile)
{
    EXPECT_THROW(AddSynonym(text("quick"), text("fast")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("synonyms.syn"))));
}

TEST_F(SynonymEditsTest, Update)
{
    const struct {
        const char* before;
        const char* oldSynonym;
        const char* newSynonym;
        const char* after;
    } cases[] = {
        { "big/large/larger\r\n", "large", "huge", "big/huge/larger\r\n" },
        { "big/fast/large\r\n", "large", "huge", "big/fast/huge\r\n" },
        { "big/large/large\r\n", "large", "huge", "big/huge/huge\r\n" },
        { "big/large\r\n", "large", "huge/vast", "big/huge/vast\r\n" },
        { "big/x/large\r\n", "large", "x", "big/x/x\r\n" },
        { "big/large\r\n", "large", "   ", "big/   \r\n" },
        { "big/ large /x\r\n  other/large\r\n", "large", "huge", "big/ large /x\r\n  other/large\r\n" },
    };
    for (const auto& c : cases) {
        letterFile("bsynonyms.syn", c.before);
        UpdateSynonym(text("big"), text(c.oldSynonym), text(c.newSynonym));
        EXPECT_EQ(read("bsynonyms.syn"), QByteArray(c.after)) << c.before;
    }
    letterFile("lsynonyms.syn", "large/big/large\r\n");
    UpdateSynonym(text("large"), text("large"), text("huge"));
    EXPECT_EQ(read("lsynonyms.syn"), QByteArray("large/big/huge\r\n"));
}

TEST_F(SynonymEditsTest, Delete)
{
    const EditCase cases[] = {
        { "first", "quick/fast/rapid/speedy\r\n", "quick", "fast", "quick/rapid/speedy\r\n" },
        { "middle", "quick/fast/rapid/speedy\r\n", "quick", "rapid", "quick/fast/speedy\r\n" },
        { "last", "quick/fast/rapid/speedy\r\n", "quick", "speedy", "quick/fast/rapid\r\n" },
        { "whole fields only", "quick/big/bigger/big deal\r\n", "quick", "big", "quick/bigger/big deal\r\n" },
        { "only synonym drops the line", "quack/duck\r\nquick/fast\r\n", "quick", "fast", "quack/duck\r\n" },
        { "twice leaves the head", "quick/fast/fast\r\n", "quick", "fast", "quick\r\n" },
        { "case counts", "quick/Fast/fast\r\n", "quick", "fast", "quick/Fast\r\n" },
        { "every line of the word", "quick/fast/a\r\nQUICK/fast/b\r\n", "quick", "fast", "quick/a\r\nQUICK/b\r\n" },
        { "blanks around a field", "quick/ fast /rapid\r\n", "quick", "fast", "quick/ fast /rapid\r\n" },
        { "blank lines go", "  quack/duck  \r\n\r\nquick/fast/rapid\r\n", "quick", "rapid",
            "quack/duck\r\nquick/fast\r\n" },
        { "last line of the file", "quick/fast\r\n", "quick", "fast", "\r\n" },
    };
    for (const EditCase& c : cases) {
        letterFile("qsynonyms.syn", c.before);
        letterFile("synonyms.syn", "quick\r\n");
        DeleteSynonym(text(c.word), text(c.synonym));
        EXPECT_EQ(read("qsynonyms.syn"), QByteArray(c.after)) << c.name;
        EXPECT_EQ(read("synonyms.syn"), QByteArray("quick\r\n")) << c.name;
    }
}

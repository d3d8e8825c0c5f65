#include "dictionary/modSynonyms.h"
#include "platform/Failure.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TextLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace modSynonyms;

namespace {

class ReplacementStore : public testing::Test {
protected:
    TestProgramFolder folder;
    // folder is declared before path, so it is built first and filePath can be called in this
    // initialiser.
    QString path = folder.filePath(QStringLiteral("try.xml"));

    void SetUp() override { folder.write(QStringLiteral("try.xml"), "<Root></Root>"); }

    // The first value creates the entry and each further value is appended to it, so values must
    // not be empty.
    void add(const QString& key, const QStringList& values)
    {
        AddReplacement(path, key, values.first());
        for (const QString& value : values.mid(1))
            AddSynonymToReplacement(path, key, value);
    }
    QStringList values(const QString& key) { return GetSynonymList(path, key); }
    QByteArray file() { return folder.read(QStringLiteral("try.xml")); }
};

} // namespace

TEST_F(ReplacementStore, EmptyStoreListsOneEmptySlot)
{
    // Even an empty store reads back as one empty slot, not as an empty list.
    EXPECT_EQ(values(QStringLiteral("5_9")), withEmptySlot({}));
    EXPECT_EQ(GetIndexList(path), withEmptySlot({}));
    EXPECT_EQ(GetSortedIndexList(path), withEmptySlot({}));
}

TEST_F(ReplacementStore, EntriesKeepTheirValuesInOrderWithoutDeclaration)
{
    add(QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast"), QStringLiteral("in a hurry") });
    add(QStringLiteral("12_16"), { QStringLiteral("Ünïcode & <markup>"), QStringLiteral(" ") });
    EXPECT_EQ(values(QStringLiteral("5_9")), withEmptySlot({ "quick", "fast", "in a hurry" }));
    EXPECT_EQ(values(QStringLiteral("12_16")), withEmptySlot({ "Ünïcode & <markup>", " " }));
    EXPECT_EQ(values(QStringLiteral("05_9")), withEmptySlot({})) << "keys compare as text";
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "5_9", "12_16" }));
    // The writer adds no XML declaration and puts the first entry straight after the opening tag.
    EXPECT_TRUE(file().startsWith("<Root><SynonymReplacement><Index>5_9</Index>"));
}

TEST_F(ReplacementStore, CraftedKeysSelectNothingElse)
{
    add(QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") });
    // Keys shaped like query syntax must match no entry, and adding or removing under them must
    // leave the real entry alone.
    for (const char* key : { "5_9\" or \"1\"=\"1", "' or '1'='1", "5_9']|//*['", "x\"]/../*[\"" }) {
        const QString crafted = QString::fromUtf8(key);
        EXPECT_EQ(values(crafted), withEmptySlot({})) << key;
        AddSynonymToReplacement(path, crafted, QStringLiteral("evil"));
        bool whole = true;
        RemoveSynonymFromReplacement(path, crafted, QString(), whole);
    }
    EXPECT_EQ(values(QStringLiteral("5_9")), withEmptySlot({ "quick", "fast" }));
}

TEST_F(ReplacementStore, RemovingOptions)
{
    add(QStringLiteral("1_5"), { QStringLiteral("word"), QStringLiteral("fast") });
    add(QStringLiteral("7_9"),
        { QStringLiteral("dup"), QStringLiteral("x"), QStringLiteral("dup"), QStringLiteral("y") });
    bool whole = false;
    RemoveSynonymFromReplacement(path, QStringLiteral("7_9"), QStringLiteral("x"), whole);
    EXPECT_EQ(values(QStringLiteral("7_9")), withEmptySlot({ "dup", "dup", "y" }));
    // After "x" goes the list is "dup", "dup", "y"; only the first equal value is removed.
    RemoveSynonymFromReplacement(path, QStringLiteral("7_9"), QStringLiteral("dup"), whole);
    EXPECT_EQ(values(QStringLiteral("7_9")), withEmptySlot({ "dup", "y" }))
        << "the first equal value, the own text included";
    // An entry of two values loses the whole entry even when the value asked for is not in it.
    RemoveSynonymFromReplacement(path, QStringLiteral("1_5"), QStringLiteral("other"), whole);
    EXPECT_EQ(values(QStringLiteral("1_5")), withEmptySlot({})) << "two values or fewer: the whole entry";

    whole = true;
    // whole set to true removes the entry whatever the value, and comes back false.
    RemoveSynonymFromReplacement(path, QStringLiteral("7_9"), QStringLiteral("empty"), whole);
    EXPECT_FALSE(whole);
    // The rewritten file ends with a line break.
    EXPECT_EQ(file(), "<Root></Root>\r\n");
    whole = true;
    RemoveSynonymFromReplacement(path, QStringLiteral("3_4"), QStringLiteral("empty"), whole);
    // Removing a key that is not there leaves the file as it is.
    EXPECT_EQ(file(), "<Root></Root>\r\n");
}

TEST_F(ReplacementStore, AddingToAMissingKeyAddsNothing)
{
    add(QStringLiteral("1_5"), { QStringLiteral("word") });
    AddSynonymToReplacement(path, QStringLiteral("2_5"), QStringLiteral("fast"));
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "1_5" }));
    EXPECT_EQ(values(QStringLiteral("1_5")), withEmptySlot({ "word" }));
}

TEST_F(ReplacementStore, ClearLeavesTheTwoTagForm)
{
    add(QStringLiteral("1_5"), { QStringLiteral("word"), QStringLiteral("fast") });
    add(QStringLiteral("7_9"), { QStringLiteral("dup"), QStringLiteral("x") });
    ClearReplacements(path);
    EXPECT_EQ(file(), "<Root></Root>\r\n");
    ClearReplacements(path);
    EXPECT_EQ(file(), "<Root></Root>\r\n");
}

TEST_F(ReplacementStore, MissingOrBrokenFile)
{
    // The opening tag is never closed, so the file does not parse.
    folder.write(QStringLiteral("try.xml"), "<Root><SynonymReplacement>");
    EXPECT_THROW(ClearReplacements(path), std::runtime_error);
    EXPECT_THROW(AddReplacement(path, QStringLiteral("1_2"), QStringLiteral("a")), std::runtime_error);
    // This call fails with Failure, unlike the two calls above it.
    EXPECT_THROW(AddSynonymToReplacement(path, QStringLiteral("1_2"), QStringLiteral("a")), Failure);
    EXPECT_EQ(file(), "<Root><SynonymReplacement>") << "a broken store is never overwritten";
    // Reading a broken store yields only the empty slot instead of throwing.
    EXPECT_EQ(values(QStringLiteral("1_2")), withEmptySlot({}));

    const QString missing = folder.filePath(QStringLiteral("none.xml"));
    EXPECT_THROW(ClearReplacements(missing), std::runtime_error);
    EXPECT_EQ(GetIndexList(missing), withEmptySlot({}));
    // An empty path is expected not to throw.
    AddReplacement(QString(), QStringLiteral("1_2"), QStringLiteral("a")); // an empty path does nothing
}

TEST_F(ReplacementStore, RangeRemovalTakesEntriesInsideThePhrase)
{
    for (const char* key : { "1_20", "5_9", "15_21", "18_25", "0_3" })
        add(QString::fromLatin1(key), { QStringLiteral("w"), QStringLiteral("o") });
    // With the range 1 to 21, "1_20" and "5_9" go; "15_21", whose end equals the range end, stays,
    // and so do "0_3", which starts before the range, and "18_25", which ends after it.
    EXPECT_EQ(RemoveReplacementsInRange(path, 1, 21), 2);
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "15_21", "18_25", "0_3" }));
    EXPECT_EQ(RemoveReplacementsInRange(path, 100, 200), 0);
}

TEST_F(ReplacementStore, RangeRemovalOverABadKeyChangesNothing)
{
    add(QStringLiteral("5_9"), { QStringLiteral("w"), QStringLiteral("o") });
    add(QStringLiteral("junk"), { QStringLiteral("w"), QStringLiteral("o") });
    // One key that is not a number pair makes the range removal change nothing and return 0, even
    // for "5_9" inside the range.
    EXPECT_EQ(RemoveReplacementsInRange(path, 1, 21), 0);
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "5_9", "junk" }));
}

TEST_F(ReplacementStore, SortingByFirstPositionKeepsTiesInOrder)
{
    for (const char* key : { "12_16", "5_9", "5_7", "40000_40004" })
        add(QString::fromLatin1(key), { QStringLiteral("w") });
    // Sorting compares first positions as numbers, so 40000 comes after 12, and keeps the two "5_"
    // keys in the order they were added.
    EXPECT_EQ(GetSortedIndexList(path), withEmptySlot({ "5_9", "5_7", "12_16", "40000_40004" }));
    add(QStringLiteral("x_1"), { QStringLiteral("w") });
    // One key that is not a number pair empties the sorted list, empty slot included.
    EXPECT_TRUE(GetSortedIndexList(path).isEmpty());
}

TEST_F(ReplacementStore, TextWrittenByOtherWritersReadsAlike)
{
    // The spin appends entries as text with line breaks; the project reader writes one line.
    folder.write(QStringLiteral("try.xml"),
        "<Root><SynonymReplacement><Index>1_5</Index><Synonyms>w</Synonyms></SynonymReplacement>\r\n"
        "<SynonymReplacement>\r\n<Index>7_12</Index>\r\n<Synonyms>word</Synonyms>\r\n"
        "<Synonyms>term</Synonyms>\r\n</SynonymReplacement></Root>\r\n");
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "1_5", "7_12" }));
    EXPECT_EQ(values(QStringLiteral("7_12")), withEmptySlot({ "word", "term" }));
}

TEST_F(ReplacementStore, EntriesAreReadInOneGo)
{
    add(QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") });
    folder.write(QStringLiteral("try.xml"),
        file().replace("</Root>",
            "<SynonymReplacement><Index>1_4</Index>\r\n"
            "<Synonyms>a &amp; b</Synonyms>\r\n<Synonyms> </Synonyms>\r\n"
            "</SynonymReplacement></Root>\r\n"));
    using Entry = std::pair<QString, QStringList>;
    // Entities are decoded, a value of one space is kept, and no empty slot is added.
    EXPECT_EQ(GetEntries(path),
        (QList<Entry> { { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } },
            { QStringLiteral("1_4"), { QStringLiteral("a & b"), QStringLiteral(" ") } } }));
    EXPECT_TRUE(GetEntries(folder.filePath(QStringLiteral("missing.xml"))).isEmpty());
}

TEST_F(ReplacementStore, RemoveEntriesTakesEachKeysFirstEntry)
{
    add(QStringLiteral("1_4"), { QStringLiteral("a"), QStringLiteral("b") });
    add(QStringLiteral("5_9"), { QStringLiteral("c"), QStringLiteral("d") });
    AddReplacement(path, QStringLiteral("5_9"), QStringLiteral("e")); // a second entry under the same key
    // "7_8" has no entry and is passed over; only the first of the two "5_9" entries goes, so the
    // one holding "e" stays.
    RemoveEntries(path, { QStringLiteral("5_9"), QStringLiteral("7_8") });
    EXPECT_EQ(GetIndexList(path), (QStringList { QStringLiteral("1_4"), QStringLiteral("5_9"), QString() }));
    EXPECT_EQ(values(QStringLiteral("5_9")), (QStringList { QStringLiteral("e"), QString() }));
    RemoveEntries(path, { QStringLiteral("1_4"), QStringLiteral("5_9") });
    EXPECT_EQ(file(), QByteArray("<Root></Root>\r\n"));
}

// Stores that do not parse: each change is refused with a readable failure, never a crash,
// and the file keeps every byte.
TEST_F(ReplacementStore, ChangesToAStoreThatDoesNotParseAreRefused)
{
    // The second entry opens inside the first, whose end tag never comes, so the document does not
    // parse.
    const QByteArray unclosed = "<Root><SynonymReplacement><Index>1_5</Index><Synonyms>a</Synonyms>"
                                "<SynonymReplacement><Index>2_3</Index><Synonyms>b</Synonyms>"
                                "</SynonymReplacement></Root>";
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "range", [&] { RemoveReplacementsInRange(path, 1, 21); } },
        { "add value", [&] { AddSynonymToReplacement(path, QStringLiteral("2_3"), QStringLiteral("c")); } },
        { "remove value",
            [&] {
                bool whole = false;
                RemoveSynonymFromReplacement(path, QStringLiteral("2_3"), QStringLiteral("b"), whole);
            } },
        { "remove entries", [&] { RemoveEntries(path, { QStringLiteral("1_5") }); } },
    };
    for (const auto& [name, change] : changes) {
        // The broken file is written again before each change, so every change meets the same
        // bytes.
        folder.write(QStringLiteral("try.xml"), unclosed);
        try {
            change();
            ADD_FAILURE() << name << " went on over a broken store";
        } catch (const Failure& failure) {
            // The failure text must name the file.
            EXPECT_TRUE(failure.text().contains(QStringLiteral("try.xml"))) << failure.what();
        }
        EXPECT_EQ(file(), unclosed) << name;
    }
}

// Odd but well-formed stores: what is removed is exactly what was asked for.
TEST_F(ReplacementStore, RemovalKeepsEveryEntryItWasNotAskedToRemove)
{
    const QByteArray entry79 = "<SynonymReplacement><Index>7_9</Index><Synonyms>c</Synonyms></SynonymReplacement>";
    const QByteArray entry30 = "<SynonymReplacement><Index>30_34</Index><Synonyms>k</Synonyms></SynonymReplacement>";

    // An entry with two keys goes once and counts once.
    folder.write(QStringLiteral("try.xml"),
        "<Root><SynonymReplacement><Index>1_5</Index><Index>2_4</Index><Synonyms>a</Synonyms>"
        "</SynonymReplacement>"
            + entry30 + "</Root>");
    // The entry goes because its first key 1_5 lies inside the range, and it counts once in spite
    // of its second key.
    EXPECT_EQ(RemoveReplacementsInRange(path, 1, 21), 1);
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "30_34" }));

    // An empty first element with the entries beside it: they all stay but the one removed.
    const QByteArray emptyFirst = "<Root/>" + entry79 + entry30;
    const std::vector<std::pair<const char*, std::function<void()>>> removals {
        { "whole entry",
            [&] {
                bool whole = true;
                RemoveSynonymFromReplacement(path, QStringLiteral("5_6"), QStringLiteral("empty"), whole);
            } },
        { "entries", [&] { RemoveEntries(path, { QStringLiteral("5_6") }); } },
        { "range", [&] { RemoveReplacementsInRange(path, 100, 200); } },
    };
    for (const auto& [name, removal] : removals) {
        folder.write(QStringLiteral("try.xml"), emptyFirst);
        removal();
        EXPECT_EQ(GetIndexList(path), withEmptySlot({ "7_9", "30_34" })) << name;
    }
    // Only the entry asked for goes; the other sibling stays.
    RemoveEntries(path, { QStringLiteral("7_9") });
    EXPECT_EQ(GetIndexList(path), withEmptySlot({ "30_34" }));
}

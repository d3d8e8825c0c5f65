/*
 * Checks the functions that turn the spinner's blue-word items into synonym entries and write them
 * into the replacement store. An item is a word, the æ separator and a start_end key, which blue()
 * builds here. buildAllWordsEntries takes the items, buffered "word/synonym/..." lines, a
 * ReplacementSnapshot of the existing entries and the article. It returns new entries, plus the
 * items whose existing entry is unwanted. The text helpers and the append and remove functions
 * write those entries into a store file, placing them before the root's end.
 */
#include "spinner/AllWordsEntries.h"
#include "platform/XmlDocument.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// The separator between a word and its key in every item.
const QString ae = QStringLiteral("\u00E6");

// For example, blue("game", "1_5") gives "gameæ1_5".
QString blue(const QString& text, const QString& key)
{
    return text + ae + key;
}

QStringList keysOf(const QList<StoreEntry>& entries)
{
    // Keys are kept in result order, so the comparisons check order as well as content.
    QStringList keys;
    for (const StoreEntry& entry : entries)
        keys.append(entry.key);
    return keys;
}

} // namespace

TEST(AllWordsEntries, CoveredOccurrencesGetNoEntry)
{
    const QStringList buffer { QStringLiteral("game/match\r\n"), QStringLiteral("game plan/strategy\r\n") };
    // game at 1_5 lies inside game plan at 1_10, so only the longer occurrence gets an entry.
    const AllWordsEntries result = buildAllWordsEntries({ blue(QStringLiteral("game"), QStringLiteral("1_5")),
                                                            blue(QStringLiteral("game plan"), QStringLiteral("1_10")) },
        buffer, ReplacementSnapshot(), QString());
    EXPECT_EQ(keysOf(result.entries), QStringList { QStringLiteral("1_10") });
}

TEST(AllWordsEntries, CoverRulesOfTheWorkingList)
{
    // C = 10_20. Inside it, beginning inside it, and a shorter one at its end all leave.
    const QStringList items { blue(QStringLiteral("c"), QStringLiteral("10_20")),
        blue(QStringLiteral("w"), QStringLiteral("12_15")), blue(QStringLiteral("b"), QStringLiteral("15_30")),
        blue(QStringLiteral("s"), QStringLiteral("20_22")), blue(QStringLiteral("l"), QStringLiteral("40_60")),
        blue(QStringLiteral("x"), QStringLiteral("60_90")) };
    // There is one buffered line per item word, so every item has synonyms and only the cover
    // rules drop any.
    QStringList buffer;
    for (const char* head : { "c", "w", "b", "s", "l", "x" })
        buffer.append(QString::fromUtf8(head) + QStringLiteral("/syn\r\n"));
    // Of the six items, c removes w, b and s; l at 40_60 and x at 60_90 both stay.
    const AllWordsEntries result = buildAllWordsEntries(items, buffer, ReplacementSnapshot(), QString());
    // 60_90 begins at 40_60's end but is longer, so it stays.
    EXPECT_EQ(keysOf(result.entries),
        (QStringList { QStringLiteral("10_20"), QStringLiteral("40_60"), QStringLiteral("60_90") }));
}

TEST(AllWordsEntries, AnOccurrenceWithAChosenEntryIsLeftAlone)
{
    const ReplacementSnapshot store({ { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } } });
    // The store holds 5_9 for this word while the item sits at 5_10, and the result has neither a
    // new entry nor an unwanted item.
    const AllWordsEntries result = buildAllWordsEntries({ blue(QStringLiteral("quick"), QStringLiteral("5_10")) },
        { QStringLiteral("quick/fast\r\n") }, store, QString());
    EXPECT_TRUE(result.entries.isEmpty());
    EXPECT_TRUE(result.unwanted.isEmpty());
}

TEST(AllWordsEntries, NamesOfTheArticleGetNoEntry)
{
    // Items an earlier scan listed, as a project saved before names were kept holds them.
    const QString article = QStringLiteral("Frank met Frank on Main Street, a main road.");
    const QStringList items { blue(QStringLiteral("Frank"), QStringLiteral("1_6")),
        blue(QStringLiteral("Frank"), QStringLiteral("11_16")), blue(QStringLiteral("Main"), QStringLiteral("20_24")),
        blue(QStringLiteral("Street"), QStringLiteral("25_31")),
        blue(QStringLiteral("main"), QStringLiteral("35_39")) };
    const QStringList buffer { QStringLiteral("frank/candid\r\n"), QStringLiteral("main/chief\r\n"),
        QStringLiteral("street/road\r\n") };
    // The second Frank, Main and Street are dropped as names; the lower-case main at 35_39 keeps
    // its entry.
    const AllWordsEntries result = buildAllWordsEntries(items, buffer, ReplacementSnapshot(), article);
    EXPECT_EQ(keysOf(result.entries), (QStringList { QStringLiteral("1_6"), QStringLiteral("35_39") }))
        << "a capitalised word that begins a sentence on its own is a word";
}

TEST(AllWordsEntries, ValuesComeFromTheFirstMatchingLineTrimmed)
{
    // "Fast" matches the "fast/" line in any case. The values are the item's own text, then each
    // trimmed field of the first matching line, including the empty field after the last slash.
    const AllWordsEntries result = buildAllWordsEntries({ blue(QStringLiteral("Fast"), QStringLiteral("3_7")) },
        { QStringLiteral("slow/sluggish\r\n"), QStringLiteral("fast/quick/ rapid /\r\n"),
            QStringLiteral("fast/other\r\n") },
        ReplacementSnapshot(), QString());
    ASSERT_EQ(result.entries.size(), 1);
    EXPECT_EQ(result.entries.first().values,
        (QStringList { QStringLiteral("Fast"), QStringLiteral("quick"), QStringLiteral("rapid"), QString() }));
}

TEST(AllWordsEntries, AnExistingEntryIsUnwantedOnlyWhenTheFirstBufferedLineIsItsOwn)
{
    const ReplacementSnapshot store(
        { { QStringLiteral("5_10"), { QStringLiteral("quick"), QStringLiteral("fast") } } });
    const QString item = blue(QStringLiteral("quick"), QStringLiteral("5_10"));
    // When the first buffered line is the stored entry's own, the item is marked unwanted. With
    // another line first, the item is neither marked nor given a new entry.
    const AllWordsEntries own = buildAllWordsEntries({ item }, { QStringLiteral("quick/fast\r\n") }, store, QString());
    EXPECT_EQ(own.unwanted, QStringList { item });
    EXPECT_TRUE(own.entries.isEmpty());
    const AllWordsEntries other = buildAllWordsEntries(
        { item }, { QStringLiteral("slow/late\r\n"), QStringLiteral("quick/fast\r\n") }, store, QString());
    EXPECT_TRUE(other.unwanted.isEmpty());
    EXPECT_TRUE(other.entries.isEmpty());
}

TEST(AllWordsEntries, EscapedValuesReadBackUnchanged)
{
    const QList<StoreEntry> entries { { QStringLiteral("1_12"),
        { QStringLiteral("rock & roll"), QStringLiteral("it's <\"x\">\u201A") } } };
    // The special characters are escaped in the written text and come back as plain text when the
    // XML is read.
    const QString text = insertBeforeRootEnd(QStringLiteral("<Root></Root>"), allWordsEntriesText(entries));
    EXPECT_TRUE(text.contains(QStringLiteral("rock &amp; roll")));
    XmlDocument doc;
    doc.loadText(text);
    const auto values = doc.select(QStringLiteral("//SynonymReplacement[Index='1_12']/Synonyms"));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(XmlDocument::toQString(values[0].node().text().get()), QStringLiteral("rock & roll"));
    EXPECT_EQ(XmlDocument::toQString(values[1].node().text().get()), QStringLiteral("it's <\"x\">"));
}

TEST(AllWordsEntries, NewEntriesStandBeforeTheLastRootEnd)
{
    const QString old = QStringLiteral(
        "<Root><SynonymReplacement><Index>1_3</Index><Synonyms>a</Synonyms></SynonymReplacement></Root>");
    // chopped(7) drops the seven characters of "</Root>". The new text goes before the last root
    // end, followed by a CRLF. Text that already ends in a CRLF is left as it is, and a
    // self-closed root throws SpinError.
    const QString text = insertBeforeRootEnd(old, QStringLiteral("<New/>"));
    EXPECT_EQ(text, old.chopped(7) + QStringLiteral("<New/></Root>\r\n"));
    EXPECT_EQ(insertBeforeRootEnd(QStringLiteral("<Root></Root>\r\n"), QString()), QStringLiteral("<Root></Root>\r\n"));
    EXPECT_THROW(insertBeforeRootEnd(QStringLiteral("<Root/>"), QString()), SpinError);
}

TEST(AllWordsEntries, EntryTextForm)
{
    // Each value becomes its own Synonyms element, with a CRLF after the Index and after each
    // Synonyms element.
    EXPECT_EQ(
        allWordsEntriesText({ { QStringLiteral("5_11"), { QStringLiteral("school"), QStringLiteral("academy") } } }),
        QStringLiteral("<SynonymReplacement><Index>5_11</Index>\r\n<Synonyms>school</Synonyms>\r\n"
                       "<Synonyms>academy</Synonyms>\r\n</SynonymReplacement>"));
}

TEST(AllWordsEntries, TheSpinsEntriesComeAndGo)
{
    TestProgramFolder folder;
    const QString store = folder.filePath(QStringLiteral("try.xml"));
    folder.write(QStringLiteral("try.xml"),
        "<Root><SynonymReplacement><Index>1_5</Index><Synonyms>quick</Synonyms><Synonyms>fast</Synonyms>"
        "</SynonymReplacement></Root>");
    // Appending places 7_10 and 12_15 after the existing 1_5, and the keys read back in that file
    // order.
    appendAllWordsEntries(store,
        { { QStringLiteral("7_10"), { QStringLiteral("dog"), QStringLiteral("hound") } },
            { QStringLiteral("12_15"), { QStringLiteral("cat"), QStringLiteral("feline") } } });
    EXPECT_TRUE(folder.read(QStringLiteral("try.xml")).endsWith("</SynonymReplacement></Root>\r\n"));
    EXPECT_EQ(ReplacementSnapshot::read(store).keys(),
        (QStringList { QStringLiteral("1_5"), QStringLiteral("7_10"), QStringLiteral("12_15") }));

    // 12_15 was in the store before this spin, so it stays.
    removeAllWordsEntries(store,
        { blue(QStringLiteral("dog"), QStringLiteral("7_10")), blue(QStringLiteral("cat"), QStringLiteral("12_15")) },
        { blue(QStringLiteral("cat"), QStringLiteral("12_15")) });
    // Only 7_10 goes, since it is in the first list and not in the second.
    EXPECT_EQ(
        ReplacementSnapshot::read(store).keys(), (QStringList { QStringLiteral("1_5"), QStringLiteral("12_15") }));
}

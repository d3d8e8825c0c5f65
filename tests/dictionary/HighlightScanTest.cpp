/*
 * Checks HighlightScan::run, which colours dictionary heads found in a RichTextBox article and
 * fills two lists: colBuffer with the dictionary lines of each coloured occurrence, and
 * colWrdsinBlue with an item per blue occurrence. Each test builds a Scanned fixture over a fresh
 * DictionaryFixture folder, writes head and letter files, and may add store entries with choose()
 * to mark occurrences as chosen. Most tests compare the result with referenceScan, a direct search
 * per head, so the two must agree on formats and on both lists. A looks() string has one letter
 * per character: in these cases a multi-word head comes out in upper case, which the reference
 * scan underlines.
 */
#include "dictionary/HighlightScan.h"
#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "dictionary/Names.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "platform/RichTextBox.h"

#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextLists.h"

#include <QFile>
#include <QMap>

#include <algorithm>

#include <gtest/gtest.h>

using namespace SpinnerColors;

namespace {

// Bundles the files, the article and both output lists, so each scan reads and writes the same
// state, as the application would.
struct Scanned {
    DictionaryFixture folder;
    RichTextBox article;
    QStringList colBuffer;
    QStringList colWrdsinBlue;

    // Replaces the article text before scanning; use rescan() to scan again without changing the
    // text.
    void scan(const QString& text)
    {
        article.setText(text);
        rescan();
    }
    void rescan() { HighlightScan::run(article, colBuffer, colWrdsinBlue); }

    QString looks() const { return ::looks(article); }
    // Gives the store entry under key two values, "x" then "y", so the store lists more than one
    // value and the occurrence at that key counts as chosen.
    void choose(const char* key)
    {
        modSynonyms::AddReplacement(folder.storePath(), QString::fromLatin1(key), QStringLiteral("x"));
        modSynonyms::AddSynonymToReplacement(folder.storePath(), QString::fromLatin1(key), QStringLiteral("y"));
    }
};

// Builds the expected colWrdsinBlue item; first and afterLast are one-based, so "Quick" at indexes
// 0 to 4 gives 1 and 6.
QString item(const char* text, int first, int afterLast)
{
    return blueItem(QString::fromUtf8(text), first, afterLast);
}

} // namespace

// Each case runs on a fresh fixture, so no store entry or earlier item carries over from one case
// to the next.
TEST(HighlightScan, SkipRulesAndLooks)
{
    const struct {
        const char* text;
        const char* looks;
    } cases[] = {
        { "well-known", "kkkkkkkkkk" },
        { "Great! Great. Great,", "kkkkkkkbbbbbkkbbbbbk" },
        { "-well well@ well*", "kkkkkkkkkkkkkkkkk" },
        { "great", "bbbbb" },
        { "go in a hurry", "kkkBBBBBBBBBB" },
        { "greatly bigger", "kkkkkkkkkkkkkk" },
        { "a\r\nbig", "kkkbbb" },
    };
    for (const auto& c : cases) {
        Scanned s;
        s.scan(QString::fromUtf8(c.text));
        EXPECT_EQ(s.looks(), QString::fromLatin1(c.looks)) << c.text;
        // The article is expected to be locked after every scan.
        EXPECT_TRUE(s.article.locked());
    }
}

TEST(HighlightScan, EveryOccurrenceIsRecorded)
{
    Scanned s;
    s.scan(QStringLiteral("Quick quick quick"));
    EXPECT_EQ(s.looks(), QStringLiteral("bbbbbkbbbbbkbbbbb"));
    const QString line = QStringLiteral("quick/fast/rapid/in a hurry\r\n");
    // Every occurrence adds its own line, so three occurrences of the same head give three equal
    // lines.
    EXPECT_EQ(s.colBuffer, (QStringList { line, line, line }));
    EXPECT_EQ(s.colWrdsinBlue, (QStringList { item("Quick", 1, 6), item("quick", 7, 12), item("quick", 13, 18) }));
}

TEST(HighlightScan, ChosenOccurrencesArePurpleAndNotBlueItems)
{
    Scanned s;
    s.choose("5_10");
    // "5_10" is the key of the first "school": index 4 plus one, then index 10 just past its end,
    // so only that occurrence is purple.
    s.scan(QStringLiteral("The school school"));
    EXPECT_EQ(s.looks(), QStringLiteral("bbbkppppppkbbbbbb"));
    // "school" comes before "The" in the head list, so its item is listed first even though it
    // lies later in the text.
    EXPECT_EQ(s.colWrdsinBlue, (QStringList { item("school", 12, 18), item("The", 1, 4) })) << "in head order";
    s.rescan();
    EXPECT_EQ(s.colWrdsinBlue.size(), 2) << "a second scan adds no item twice";
    // An item not made by any scan; it must go once the store has no entries.
    s.colWrdsinBlue.append(QStringLiteral("oldæ1_2"));
    modSynonyms::ClearReplacements(s.folder.storePath());
    s.rescan();
    // With no store entries the index list holds only its empty slot, and the scan empties
    // colWrdsinBlue before it refills it.
    EXPECT_FALSE(s.colWrdsinBlue.contains(QStringLiteral("oldæ1_2"))) << "an empty store starts from empty";
    EXPECT_EQ(s.looks(), QStringLiteral("bbbkbbbbbbkbbbbbb"));
}

TEST(HighlightScan, LaterHeadsWinOverlapsExceptInsideAPurplePhrase)
{
    Scanned s;
    s.choose("1_5");
    // Both "quick" and "quick brown" are coloured; the later head repaints the whole phrase blue
    // and underlined, even over the chosen "quick".
    s.scan(QStringLiteral("quick brown"));
    EXPECT_EQ(s.looks(), QStringLiteral("BBBBBBBBBBB")) << "quick brown comes after quick";
    EXPECT_EQ(s.colBuffer.size(), 2);

    // Puts "quick brown" first in head order; the chosen "quick" is then painted over it and keeps
    // the underline, which gives upper-case purple.
    s.folder.write(QStringLiteral("synonyms.syn"), "quick brown\r\nquick\r\n");
    s.rescan();
    EXPECT_EQ(s.looks(), QStringLiteral("PPPPPBBBBBB"));

    // With the whole phrase chosen, "quick" meets a purple underlined selection, so it changes no
    // colour and appends every one of its lines instead of only the first.
    s.choose("1_11");
    s.folder.write(QStringLiteral("synonyms.syn"), "quick brown\r\nquick\r\n");
    s.rescan();
    EXPECT_EQ(s.looks(), QStringLiteral("PPPPPPPPPPP"));
    EXPECT_EQ(s.colBuffer,
        (QStringList { QStringLiteral("quick brown/tawny\r\n"), QStringLiteral("quick/fast/rapid/in a hurry\r\n"),
            QStringLiteral("quick/ fast /rapid\r\n") }))
        << "inside a purple phrase every line of the word is kept";
}

TEST(HighlightScan, HeadsWithoutLinesOrWithBlankLinesAndMissingFiles)
{
    Scanned s;
    // A leading blank line in the head file and in the letter file must be passed over; "orphan"
    // has no line in any letter file, so it stays black.
    s.folder.write(QStringLiteral("synonyms.syn"), "\r\nwell\r\norphan\r\ngreat\r\n");
    s.folder.write(QStringLiteral("gsynonyms.syn"), "\r\ngreat/grand\r\n");
    s.scan(QStringLiteral("orphan well great"));
    EXPECT_EQ(s.looks(), QStringLiteral("kkkkkkkbbbbkbbbbb")) << "blank lines are passed over";

    s.folder.write(QStringLiteral("synonyms.syn"), "well\r\nnowhere\r\ngreat\r\n");
    // Without the letter file for "nowhere" the scan throws once it reaches that head; what was
    // coloured before stays, and the article is left locked.
    QFile::remove(s.folder.filePath(QStringLiteral("nsynonyms.syn")));
    s.article.setText(QStringLiteral("well nowhere great"));
    EXPECT_THROW(s.rescan(), std::runtime_error);
    EXPECT_EQ(s.looks(), QStringLiteral("bbbbkkkkkkkkkkkkkk"));
    EXPECT_TRUE(s.article.locked());
}

TEST(HighlightScan, SeesTheStoreRewrittenInPlaceToTheSameSize)
{
    Scanned s;
    s.choose("5_10");
    s.scan(QStringLiteral("The school school"));
    QFile store(s.folder.storePath());
    ASSERT_TRUE(store.open(QIODevice::ReadWrite));
    // Both replaced strings are 31 bytes long ("5_10" plus "x" against "12_17" plus nothing), so
    // the file keeps its size while the chosen key moves to the second "school".
    const QByteArray moved
        = store.readAll().replace("<Index>5_10</Index><Synonyms>x<", "<Index>12_17</Index><Synonyms><");
    ASSERT_TRUE(store.seek(0));
    ASSERT_EQ(store.write(moved), store.size()) << "same size, same file";
    store.close();
    s.rescan();
    EXPECT_EQ(s.looks(), QStringLiteral("bbbkbbbbbbkpppppp"));
}

// 20000 copies of "x " fill indexes 0 to 39999, so "zebra" starts at index 40000 and its item runs
// from 40001 to 40006.
TEST(HighlightScan, LongArticlesAreScannedWhole)
{
    Scanned s;
    const QString filler = QStringLiteral("x ").repeated(20000);
    s.scan(filler + QStringLiteral("zebra 3d"));
    EXPECT_EQ(s.colWrdsinBlue, (QStringList { item("zebra", 40001, 40006), item("3d", 40007, 40009) }));
}

namespace {

// The scan as first described: one whole-word search of the article per head, one read of
// the letter file per occurrence and one store look-up per occurrence; then, in head order,
// every occurrence that is no name and lies inside no longer one is coloured.
void referenceScan(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue)
{
    // An index list shorter than two holds only the empty slot, so earlier items are kept only
    // while the store has at least one entry.
    const QString store = modSynonyms::storePath();
    if (modSynonyms::GetIndexList(store).size() < 2)
        colWrdsinBlue.clear();
    colBuffer.clear();
    // Every scan starts from plain black, non-underlined text, so nothing from an earlier scan
    // survives except what is painted again.
    article.setColor(0, article.length(), black);
    article.setUnderline(0, article.length(), false);
    const QString text = article.text();
    const Names names(text);
    // An occurrence is chosen when its store entry lists more than one value; the key uses the
    // one-based first and last character, so indexes 4 to 10 give "5_10".
    const auto chosen = [&](int start, int end) {
        return modSynonyms::GetSynonymList(store, occurrenceKey(start + 1, end)).size() > 1;
    };
    struct Found {
        int start;
        int end;
        QStringList matches;
    };
    QList<Found> found;
    for (const QString& line : DictionaryFiles::readLines(DictionaryFiles::headWordFilePath())) {
        const QString head = DictionaryFiles::head(line);
        // Each search goes on from the end of the last match, so one head yields each of its
        // occurrences once, left to right.
        for (int from = 0; article.find(head, from, -1, RichTextBox::WholeWord) >= 0;) {
            const int start = article.selStart();
            const int end = start + article.selLength();
            from = end;
            // At index 0 the character tested for a leading "-" is the occurrence's own first
            // character.
            if ((end < text.size() && QStringLiteral("-!@$%^*").contains(text.at(end)))
                || text.at(start > 0 ? start - 1 : start) == QLatin1Char('-'))
                continue;
            // A name is skipped unless the user chose options for it.
            if (names.touch(start, end) && !chosen(start, end))
                continue;
            const QString occurrence = article.selText();
            // Occurrences whose letter file has no lines for them are still recorded, with empty
            // matches, so they colour nothing and cover nothing.
            found.append(
                { start, end, DictionaryFiles::headLines(occurrence, DictionaryFiles::letterFilePath(occurrence)) });
        }
    }
    for (const Found& f : found) {
        // An occurrence is covered by a longer one with lines that contains it; covered ones are
        // skipped unless chosen.
        const bool covered = std::any_of(found.begin(), found.end(), [&](const Found& longer) {
            return !longer.matches.isEmpty() && longer.start <= f.start && longer.end >= f.end
                && longer.end - longer.start > f.end - f.start;
        });
        if (covered && !chosen(f.start, f.end))
            continue;
        article.select(f.start, f.end - f.start);
        const QString occurrence = article.selText();
        // Only the first line normally counts: it colours the occurrence and the loop breaks, so
        // each occurrence adds one line to colBuffer.
        for (const QString& match : f.matches) {
            // Inside a purple underlined phrase the occurrence keeps its look and every one of its
            // lines is appended.
            if (article.selColor() == purple && article.selUnderline() == true) {
                colBuffer.append(match + QStringLiteral("\r\n"));
                continue;
            }
            colBuffer.append(match + QStringLiteral("\r\n"));
            article.setSelColor(blue);
            // Underline is only ever set, never cleared here, so an underline from an enclosing
            // phrase painted earlier stays.
            if (occurrence.contains(QLatin1Char(' ')))
                article.setSelUnderline(true);
            if (chosen(f.start, f.end))
                article.setSelColor(purple);
            else if (!colWrdsinBlue.contains(blueItem(occurrence, f.start + 1, f.end + 1)))
                colWrdsinBlue.append(blueItem(occurrence, f.start + 1, f.end + 1));
            break;
        }
    }
}

// What the reference scan makes of the text with the store as it is.
struct Reference {
    CharFormats formats;
    QStringList colBuffer;
    QStringList colWrdsinBlue;
};

// Runs the reference scan on a separate article, starting its colWrdsinBlue from the given earlier
// items.
Reference referenceOf(const QString& text, const QStringList& earlierBlueItems = {})
{
    RichTextBox article;
    article.setText(text);
    Reference reference;
    reference.colWrdsinBlue = earlierBlueItems;
    referenceScan(article, reference.colBuffer, reference.colWrdsinBlue);
    reference.formats = article.formats();
    return reference;
}

// Scans the text from an empty colWrdsinBlue and expects what the reference scan gives, which
// finds something.
void expectWhatTheReferenceGives(Scanned& s, const QString& text)
{
    s.colWrdsinBlue.clear();
    s.scan(text);
    const Reference expected = referenceOf(text);
    // Guards against a comparison that passes only because neither scan found anything.
    EXPECT_FALSE(expected.colBuffer.isEmpty()) << text.toStdString();
    EXPECT_EQ(s.article.formats(), expected.formats) << text.toStdString();
    EXPECT_EQ(s.colBuffer, expected.colBuffer) << text.toStdString();
    EXPECT_EQ(s.colWrdsinBlue, expected.colWrdsinBlue) << text.toStdString();
}

} // namespace

TEST(HighlightScan, GivesWhatOneSearchPerHeadGives)
{
    Scanned s;
    s.folder.write(QStringLiteral("synonyms.syn"),
        "quick\r\nin a hurry\r\n'tis\r\nhigh school\r\nschool\r\nquick brown\r\n.22\r\nthe\r\nwell\r\nbig\r\n");
    s.folder.write(QStringLiteral("zsynonyms.syn"), "'tis/it is\r\n.22/rifle\r\n");
    const QStringList words = texts({ "Quick", "quick", "brown", "in", "a", "hurry", "'tis", "high", "school", ".22",
        "the", "The", "well-known", "well!", "-well", "big", "bigger", "school," });
    // Forty texts of sixty words each, with a line break after about one word in seven.
    for (int seed = 1; seed <= 40; ++seed) {
        QString text;
        int firstLength = 0;
        quint32 value = quint32(seed);
        for (int i = 0; i < 60; ++i) {
            // A fixed linear congruential step on unsigned 32-bit values wraps modulo 2^32, so
            // each seed gives the same text on every run.
            value = value * 1103515245u + 12345u;
            const QString& word = words.at(value % words.size());
            // Keeps only the length of the first word drawn, for the key "1_" plus that length.
            firstLength = firstLength ? firstLength : int(word.size());
            text += word + (value % 7 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" "));
        }
        // The store and the earlier items are reset for each seed, so seeds do not affect one
        // another.
        modSynonyms::ClearReplacements(s.folder.storePath());
        s.colWrdsinBlue.clear();
        if (seed % 2 == 0)
            s.choose(qPrintable(occurrenceKey(1, firstLength))); // the first word has options
        s.scan(text);
        const Reference expected = referenceOf(text);
        ASSERT_EQ(s.article.formats(), expected.formats) << text.toStdString();
        ASSERT_EQ(s.colBuffer, expected.colBuffer) << text.toStdString();
        ASSERT_EQ(s.colWrdsinBlue, expected.colWrdsinBlue) << text.toStdString();
    }
}

TEST(HighlightScan, WordsBeyondAsciiGiveWhatOneSearchPerHeadGives)
{
    Scanned s;
    // The articles mix case variants and look-alike characters that case folding may map onto a
    // head, and the scan must match exactly what the reference scan finds.
    s.folder.write(QStringLiteral("synonyms.syn"),
        DictionaryFiles::encode(
            QString::fromUtf8("café\r\n\u00b5g\r\nsun\r\nking\r\nnaïve idea\r\nÉcole\r\nit's\r\n")));
    s.folder.write(
        QStringLiteral("csynonyms.syn"), DictionaryFiles::encode(QString::fromUtf8("café/coffee house\r\n")));
    s.folder.write(QStringLiteral("ksynonyms.syn"), "king/ruler\r\n");
    s.folder.write(QStringLiteral("ssynonyms.syn"), "sun/star\r\n");
    s.folder.write(QStringLiteral("isynonyms.syn"), "it's/it is\r\n");
    s.folder.write(QStringLiteral("nsynonyms.syn"), DictionaryFiles::encode(QString::fromUtf8("naïve idea/hunch\r\n")));
    s.folder.write(QStringLiteral("zsynonyms.syn"),
        DictionaryFiles::encode(QString::fromUtf8("\u00b5g/microgram\r\nÉcole/school\r\n")));
    const char* const articles[] = {
        "Café CAFÉ café cafés café's",
        "\u00b5g \u039cg \u03bcg", // micro sign, Greek capital mu, Greek small mu
        "\u017fun sun SUN", // long s
        "\u212aing king KING", // Kelvin sign
        "naïve idea NAÏVE IDEA naïve\r\nidea",
        "école École ÉCOLE",
        "it's IT'S it\u2019s",
    };
    for (const char* article : articles)
        expectWhatTheReferenceGives(s, QString::fromUtf8(article));
}

TEST(HighlightScan, FoldsTheTextUnitByUnitAsFoldingItWhole)
{
    QString text;
    // Takes every code point except surrogates; those above U+FFFF take two UTF-16 units each.
    for (char32_t c = 0; c <= 0x10ffff; ++c) {
        if (!QChar::isSurrogate(c))
            text.append(QStringView(QChar::fromUcs4(c)));
    }
    const QString folded = text.toCaseFolded();
    // The fold must keep the length, so that unit i of the folded text lines up with unit i of the
    // original.
    ASSERT_EQ(folded.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        ASSERT_EQ(int(DictionaryCache::caseFoldedAt(text, i)), int(folded.at(i).unicode())) << i;
}

TEST(HighlightScan, KeepsEarlierBlueItemsAndAddsOnlyWhatNoneOfThemIs)
{
    Scanned s;
    s.folder.write(QStringLiteral("synonyms.syn"), DictionaryFiles::encode(QString::fromUtf8("quick\r\næon\r\n")));
    s.folder.write(QStringLiteral("zsynonyms.syn"), DictionaryFiles::encode(QString::fromUtf8("æon/age\r\n")));
    // The store entry at "90_95" lies outside the text, so it marks nothing and only keeps the
    // store from being empty.
    s.choose("90_95"); // a store with an entry keeps the earlier items
    // The four occurrences give the items 1_6, 7_10, 11_16 and 17_20, against which each earlier
    // item below is matched or not.
    const QString text = QString::fromUtf8("quick æon quick æon");
    const char* const earlier[][2] = {
        { "quickæ1_6", "the same item" },
        { "quickæ01_6", "a key with a leading zero" },
        { "Quickæ7_12", "another text at the same place" },
        { "quickæ7_11", "another end" },
        { "æonæ7_10", "the text holds the mark" },
        { "æonæ17_20", "the same item, the text holding the mark" },
        { "quick", "no key" },
        { "quickæ", "an empty key" },
        { "quickæ1_6x", "more after the key" },
        { "quickæ99999999999_6", "a first position past any number" },
        { "æ", "only the mark" },
    };
    for (const auto& item : earlier) {
        const QStringList items { QString::fromUtf8(item[0]) };
        s.colWrdsinBlue = items;
        s.scan(text);
        const Reference expected = referenceOf(text, items);
        EXPECT_EQ(s.colWrdsinBlue, expected.colWrdsinBlue) << item[1];
        EXPECT_EQ(s.colBuffer, expected.colBuffer) << item[1];
    }
    s.colWrdsinBlue.clear();
    for (const auto& item : earlier)
        s.colWrdsinBlue.append(QString::fromUtf8(item[0]));
    const QStringList all = s.colWrdsinBlue;
    s.scan(text);
    // With all the earlier items at once, the scan must still agree with the reference, keep them
    // in front, and not add "æonæ17_20" a second time.
    EXPECT_EQ(s.colWrdsinBlue, referenceOf(text, all).colWrdsinBlue) << "all of them at once";
    EXPECT_EQ(s.colWrdsinBlue.mid(0, all.size()), all) << "the earlier items stay first";
    EXPECT_EQ(s.colWrdsinBlue.count(QString::fromUtf8("æonæ17_20")), 1);
}

TEST(HighlightScan, HeadsThatRunPastTheirFirstWordGiveWhatOneSearchPerHeadGives)
{
    Scanned s;
    // Heads as long as their word, one or two characters longer, and longer still; one twice.
    s.folder.write(QStringLiteral("synonyms.syn"),
        "in\r\nin.\r\nin a\r\nin an\r\nin a hurry\r\nin-law\r\nmr.\r\ne.g.\r\n.\r\n..\r\n...x\r\nIn\r\n");
    s.folder.write(QStringLiteral("isynonyms.syn"),
        "in/inside\r\nin./inch\r\nin a/a\r\nin an/an\r\nin a hurry/fast\r\n"
        "in-law/relative\r\n");
    s.folder.write(QStringLiteral("msynonyms.syn"), "mr./mister\r\n");
    s.folder.write(QStringLiteral("esynonyms.syn"), "e.g./for example\r\n");
    s.folder.write(QStringLiteral("zsynonyms.syn"), "./dot\r\n../dots\r\n...x/ex\r\n");
    const char* const articles[] = {
        "in a hurry in an in a in",
        "IN A HURRY, in-law in.",
        "Mr. e.g. mr e.g",
        "in\r\na hurry in a\r\nhurry",
        "x . .. ...x ....x",
        "in",
        "in a",
    };
    for (const char* article : articles)
        expectWhatTheReferenceGives(s, QString::fromLatin1(article));
}

TEST(HighlightScan, EachScanLeavesOnlyItsOwnLines)
{
    Scanned s;
    // Four heads found give four lines: two for "quick" and one each for "great" and "well".
    s.scan(QStringLiteral("quick quick great well"));
    ASSERT_EQ(s.colBuffer.size(), 4);
    s.scan(QStringLiteral("great"));
    EXPECT_EQ(s.colBuffer, (QStringList { QStringLiteral("great/grand/large\r\n") })) << "a shorter article";

    s.scan(QStringLiteral("quick quick great well"));
    s.folder.write(QStringLiteral("synonyms.syn"), "well\r\nnowhere\r\ngreat\r\n");
    QFile::remove(s.folder.filePath(QStringLiteral("nsynonyms.syn")));
    s.article.setText(QStringLiteral("well nowhere great"));
    EXPECT_THROW(s.rescan(), std::runtime_error);
    // A failing scan keeps only the lines it made before the throw, none from the scan before it.
    EXPECT_EQ(s.colBuffer, (QStringList { QStringLiteral("well/fine/good\r\n") })) << "a scan that fails";
}

namespace {

// The coloured stretches of the article, in text order.
QStringList colouredWords(const RichTextBox& article)
{
    const QString text = article.text();
    const CharFormats formats = article.formats();
    QStringList words;
    // Any run of non-black characters forms one stretch, so a coloured phrase such as "Pick up"
    // comes out as one entry.
    for (qsizetype i = 0; i < text.size();) {
        if (formats.at(i).color == black) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && formats.at(i).color != black)
            ++i;
        words.append(text.mid(start, i - start));
    }
    return words;
}

// A dictionary of the given heads, each with one synonym.
void writeHeads(DictionaryFixture& folder, const QStringList& heads)
{
    // Groups the lines by letter file name; QMap then writes each file once, in key order.
    QMap<QString, QByteArray> letters;
    for (const QString& head : heads)
        letters[DictionaryFiles::letterFileName(head)] += (head + QStringLiteral("/x\r\n")).toLatin1();
    for (auto letter = letters.cbegin(); letter != letters.cend(); ++letter)
        folder.write(letter.key(), letter.value());
    // synonyms.syn lists the heads in the order given, which is the head order of the scan.
    folder.write(
        QStringLiteral("synonyms.syn"), (heads.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

} // namespace

TEST(HighlightScan, NamesAreNotColoured)
{
    Scanned s;
    writeHeads(s.folder,
        texts({ "main", "street", "new", "york", "general", "motors", "great", "britain", "supreme", "court", "middle",
            "east", "frank", "gene", "chuck", "pat", "plan" }));
    const struct {
        const char* text;
        QStringList coloured;
    } cases[] = {
        { "We met on Main Street, the main street.", texts({ "main", "street" }) },
        { "Main streets are wide.", texts({ "Main" }) }, // a sentence start is still a word
        { "New York is great. A new plan!", texts({ "great", "new" }) }, // "plan" is glued to "!"
        { "They sold General Motors cars in Great Britain as a general plan.", texts({ "general", "plan" }) },
        { "The Supreme Court met. Supreme efforts won in the Middle East.", texts({ "Supreme" }) },
        { "Anna Frank wrote. Frank talk is rare; Gene said so.", texts({ "Frank" }) },
        { "Our friends Chuck and Pat came.\r\nChuck and Pat left. Chuck it.", texts({ "Chuck" }) },
        { "Mr. Frank and J. Gene met. I plan a great plan.", texts({ "plan", "great", "plan" }) },
        { "It was\r\nGreat news. Plan ahead? Great-Britain", texts({ "Great", "Plan" }) },
        { "A GENERAL PLAN of Main-Street", {} },
    };
    for (const auto& c : cases) {
        s.colWrdsinBlue.clear();
        s.scan(QString::fromUtf8(c.text));
        EXPECT_EQ(colouredWords(s.article), c.coloured) << c.text;
        EXPECT_EQ(s.colWrdsinBlue.size(), c.coloured.size()) << c.text;
        EXPECT_EQ(s.colBuffer.size(), c.coloured.size()) << c.text;
    }

    // "Frank" spans indexes 7 to 11, so "8_12" is its key; a chosen name is purple although names
    // are otherwise skipped.
    s.choose("8_12"); // the user chose options for a name
    s.scan(QStringLiteral("We met Frank."));
    EXPECT_EQ(s.looks(), QStringLiteral("kkkkkkkpppppk"));
}

TEST(HighlightScan, AWordInsideALongerHeadIsPartOfIt)
{
    Scanned s;
    writeHeads(s.folder,
        texts({ "pick up", "a little", "rather than", "as well as", "pick", "up", "little", "rather", "well", "as" }));
    const QString text = QStringLiteral("Pick up a little more rather than less, as well as this; pick it up.");
    s.scan(text);
    EXPECT_EQ(colouredWords(s.article), texts({ "Pick up", "a little", "rather than", "as well as", "pick", "up" }));
    EXPECT_EQ(s.colWrdsinBlue,
        (QStringList { item("Pick up", 1, 8), item("a little", 9, 17), item("rather than", 23, 34),
            item("as well as", 41, 51), item("pick", 58, 62), item("up", 66, 68) }))
        << "in head order";
    // Only the space between "up" and "a" stays black, because each phrase is coloured as a whole.
    EXPECT_EQ(s.looks().left(16), QStringLiteral("BBBBBBBkBBBBBBBB"));

    // The "a" letter file now holds only "as", so "a little" and "as well as" find no lines, cover
    // nothing, and their single words are coloured one by one.
    s.folder.write(QStringLiteral("asynonyms.syn"), "as/x\r\n"); // "a little" and "as well as" lose their lines
    s.colWrdsinBlue.clear();
    s.scan(text);
    EXPECT_EQ(
        colouredWords(s.article), texts({ "Pick up", "little", "rather than", "as", "well", "as", "pick", "up" }));

    // "little" spans indexes 10 to 15, giving "11_16"; after "a little" gets its line back it
    // covers "little", but a chosen word is coloured anyway.
    s.choose("11_16"); // options chosen for "little" alone are kept
    s.folder.write(QStringLiteral("asynonyms.syn"), "a little/x\r\nas well as/x\r\nas/x\r\n");
    s.scan(text);
    // "a" and the space stay upper-case blue from "a little"; "little" is painted purple over that
    // underline.
    EXPECT_EQ(s.looks().mid(8, 8), QStringLiteral("BBPPPPPP"));
}

/*
 * Tests RichTextBox, a widget-free model of text with one colour-and-underline format per UTF-16
 * unit. Every kind of line break is stored as CR LF, and the format list is kept the same length
 * as the text. The tests also cover clamping of the selection, queries that report no single look
 * for a mixed selection, typed text taking the format before it, which edits emit which signals,
 * and that the lock does not stop changes made by code. Find with its whole-word and case options
 * is checked, along with the word-character test it relies on.
 */
#include "platform/RichTextBox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Two distinct colours, so a format can be traced to the call that set it.
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb purple = qRgb(176, 0, 176);

} // namespace

TEST(RichTextBox, LineBreaksBecomeCrLfAndKeepTheirLook)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // A lone LF and a lone CR each become one CR LF, and an existing CR LF stays as it is. In
    // "a\r\n\rb" the lone CR after the pair is a second break. The format count follows the stored
    // text, so every CR LF takes two entries.
    for (const Case& c : { Case { "a\nb", "a\r\nb" }, Case { "a\rb", "a\r\nb" }, Case { "a\r\nb", "a\r\nb" },
             Case { "\n\n", "\r\n\r\n" }, Case { "a\r\n\rb", "a\r\n\r\nb" } }) {
        RichTextBox box;
        box.setText(QString::fromLatin1(c.given));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.stored)) << c.given;
        EXPECT_EQ(box.formats().size(), box.text().size());
    }
    RichTextBox box;
    // Three formats go to x, the break and y. Once the break is stored as CR LF, both of its units
    // carry the break's format {purple, true}, which gives four entries.
    box.setRichText(QStringLiteral("x\ny"), { { blue, false }, { purple, true }, { blue, true } });
    EXPECT_EQ(box.text(), QStringLiteral("x\r\ny"));
    EXPECT_EQ(box.formats(), (CharFormats { { blue, false }, { purple, true }, { purple, true }, { blue, true } }));
}

TEST(RichTextBox, RichTextPadsOrDropsFormatsToTheText)
{
    RichTextBox box;
    // A format list shorter than the text is padded with default CharFormat values. A longer one
    // is cut to the text's length.
    box.setRichText(QStringLiteral("abc"), { { blue, true } });
    EXPECT_EQ(box.formats(), (CharFormats { { blue, true }, {}, {} }));
    box.setRichText(QStringLiteral("a"), { { blue, true }, { purple, false } });
    EXPECT_EQ(box.formats(), (CharFormats { { blue, true } }));
}

TEST(RichTextBox, SelectionIsClampedAndSettingTheStartCollapsesIt)
{
    RichTextBox box;
    box.setText(QStringLiteral("hello world"));
    // The text is 11 units long, so a length of 50 from start 6 is clamped to 11 - 6 = 5.
    box.select(6, 50);
    EXPECT_EQ(box.selStart(), 6);
    EXPECT_EQ(box.selLength(), 5);
    EXPECT_EQ(box.selText(), QStringLiteral("world"));
    box.setSelStart(3);
    EXPECT_EQ(box.selLength(), 0);
    // Starts are clamped to the range 0 to text size: -4 becomes 0 and 99 becomes 11.
    box.setSelStart(-4);
    EXPECT_EQ(box.selStart(), 0);
    box.setSelStart(99);
    EXPECT_EQ(box.selStart(), 11);
    box.setText(QStringLiteral("new"));
    EXPECT_EQ(box.selStart(), 0);
}

TEST(RichTextBox, MixedSelectionHasNoSingleLook)
{
    RichTextBox box;
    box.setText(QStringLiteral("abcd"));
    // Units 0 and 1 become purple, and units 1 and 2 become underlined. So (0,2) has one colour
    // but mixed underline, while (1,2) is underlined throughout but mixes purple with the default
    // colour.
    box.setColor(0, 2, purple);
    box.setUnderline(1, 2, true);
    box.select(0, 2);
    EXPECT_EQ(box.selColor(), purple);
    EXPECT_EQ(box.selUnderline(), std::nullopt);
    box.select(1, 2);
    EXPECT_EQ(box.selColor(), std::nullopt);
    EXPECT_EQ(box.selUnderline(), true);
    // The colour applies only to the selection at 1..2, so unit 0 keeps purple.
    box.setSelColor(blue);
    EXPECT_EQ(box.formats().at(0).color, purple);
    EXPECT_EQ(box.formats().at(2).color, blue);
    box.setSelStart(2); // an empty selection reports the look of the character before it
    // Unit 1 sits before position 2 and was made blue by setSelColor, so the empty selection
    // reports blue.
    EXPECT_EQ(box.selColor(), blue);
}

TEST(RichTextBox, TypedTextTakesTheLookBeforeItAndRaisesChange)
{
    RichTextBox box;
    box.setRichText(QStringLiteral("ab"), { { purple, true }, { blue, false } });
    QSignalSpy changes(&box, &RichTextBox::changed);
    box.setSelStart(1);
    // "X\n" is stored as three units "X\r\n" at positions 1 to 3. Each of them takes unit 0's
    // {purple, true}, the "b" moves to position 4 with its own format, and the caret lands just
    // after the inserted text.
    box.setSelText(QStringLiteral("X\n"));
    EXPECT_EQ(box.text(), QStringLiteral("aX\r\nb"));
    EXPECT_EQ(box.format(1), (CharFormat { purple, true }));
    EXPECT_EQ(box.format(3), (CharFormat { purple, true }));
    EXPECT_EQ(box.format(4), (CharFormat { blue, false }));
    EXPECT_EQ(box.selStart(), 4);
    EXPECT_EQ(changes.count(), 1);

    box.select(0, 2);
    // Replacing a selection with an empty string deletes it, and that deletion is the second
    // change.
    box.setSelText(QString());
    EXPECT_EQ(box.text(), QStringLiteral("\r\nb"));
    QSignalSpy formatChanges(&box, &RichTextBox::formatChanged);
    box.setColor(0, 3, blue);
    EXPECT_EQ(changes.count(), 2); // colouring is no change of the text
    EXPECT_EQ(formatChanges.count(), 1);
}

TEST(RichTextBox, LockedStopsNothingDoneByCode)
{
    RichTextBox box;
    QSignalSpy locks(&box, &RichTextBox::lockedChanged);
    // lockedChanged fires only when the value really changes, so the repeated call is not counted.
    box.setLocked(true);
    box.setLocked(true);
    box.setText(QStringLiteral("still"));
    EXPECT_TRUE(box.locked());
    EXPECT_EQ(box.text(), QStringLiteral("still"));
    EXPECT_EQ(locks.count(), 1);
}

TEST(RichTextBox, FindWholeWordsAndCase)
{
    struct Case {
        const char* text;
        const char* what;
        int start;
        int end;
        RichTextBox::FindOptions options;
        int found;
    };
    const auto whole = RichTextBox::WholeWord;
    // Matching ignores case unless MatchCase is given; a start of 1 skips the "The" at 0 and finds
    // the one at 12. A hyphen separates words but an underscore joins them, so "big" inside
    // "big_deal" is no whole word. The end is a limit on where a match may end. Because é is a
    // word character, "café" inside "cafés" is rejected and the match is found at 6.
    const Case cases[] = {
        { "The school, the pupils.", "the", 0, -1, whole, 0 },
        { "The school, the pupils.", "the", 1, -1, whole, 12 },
        { "The school, the pupils.", "the", 1, -1, whole | RichTextBox::MatchCase, 12 },
        { "The school", "the", 0, -1, RichTextBox::MatchCase, -1 },
        { "schools school", "school", 0, -1, whole, 8 },
        { "schools", "school", 0, -1, RichTextBox::NoOptions, 0 },
        { "well-known", "well", 0, -1, whole, 0 },
        { "well-known", "known", 0, -1, whole, 5 },
        { "Great!", "great", 0, -1, whole, 0 },
        { "big_deal", "big", 0, -1, whole, -1 },
        { "a in a hurry", "in a hurry", 0, -1, whole, 2 },
        { "word word", "word", 0, 4, whole, 0 },
        { "word word", "word", 1, 8, whole, -1 }, // the second one ends past the limit
        { "word", "", 0, -1, whole, -1 },
        { "caf\u00e9s caf\u00e9", "caf\u00e9", 0, -1, whole, 6 },
    };
    for (const Case& c : cases) {
        RichTextBox box;
        box.setText(QString::fromUtf8(c.text));
        // A start of 1 is set before each search, so a miss can be told apart from a hit at 0.
        box.select(1, 0);
        const int found = box.find(QString::fromUtf8(c.what), c.start, c.end, c.options);
        EXPECT_EQ(found, c.found) << c.text << " / " << c.what;
        if (found >= 0) {
            EXPECT_EQ(box.selStart(), found);
            EXPECT_EQ(box.selLength(), QString::fromUtf8(c.what).size());
        } else {
            EXPECT_EQ(box.selStart(), 1) << "a miss keeps the selection";
        }
    }
}

TEST(RichTextBox, WordCharactersAreLettersDigitsMarksAndUnderscores)
{
    // Letters, digits (including other scripts' digits and superscripts), combining marks and the
    // underscore count as word characters. Punctuation, spaces, quotation marks and a lone
    // surrogate do not.
    const struct {
        char16_t c;
        bool word;
    } cases[] = {
        { u'a', true }, { u'Z', true }, { u'0', true }, { u'9', true }, { u'_', true }, { u'\'', false },
        { u'-', false }, { u' ', false }, { u'\r', false }, { u'.', false }, { u'@', false }, { u'`', false },
        { u'{', false }, { u'\u00e9', true }, // é
        { u'\u00b5', true }, // micro sign
        { u'\u00b2', true }, // superscript two
        { u'\u00a0', false }, // no-break space
        { u'\u00e6', true }, // æ
        { u'\u00d7', false }, // multiplication sign
        { u'\u0301', true }, // combining acute accent
        { u'\u03c3', true }, // Greek sigma
        { u'\u0661', true }, // Arabic-Indic digit one
        { u'\u2019', false }, // right single quotation mark
        { u'\u4e2d', true }, // a CJK ideograph
        { char16_t(0xd83d), false }, // a lone high surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichTextBox::isWordCharacter(QChar(c.c)), c.word) << int(c.c);
        EXPECT_EQ(RichTextBox::isWordCharacterInline(QChar(c.c)), c.word) << int(c.c);
    }
    // This loop checks all 65536 UTF-16 units for agreement between the inline test and the full
    // one. The loop variable is char32_t so that u <= 0xffff can become false; a char16_t would
    // wrap around. ASSERT stops at the first disagreement.
    for (char32_t u = 0; u <= 0xffff; ++u) {
        const QChar c { char16_t(u) };
        ASSERT_EQ(RichTextBox::isWordCharacterInline(c), RichTextBox::isWordCharacter(c)) << int(u);
    }
}

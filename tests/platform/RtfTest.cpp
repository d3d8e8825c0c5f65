#include "platform/Rtf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

// These PrintTo overloads let GoogleTest print texts and formats readably when an expectation
// fails.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const CharFormat& format, std::ostream* out)
{
    *out << std::hex << format.color << std::dec << (format.underline ? "_" : "");
}

namespace {

// These are the RGB values the colour table is expected to hold in
// UsesTablesAndTheFormsOfTheProgram.
const QRgb kPink = qRgb(175, 0, 176);
const QRgb kBlue = qRgb(0, 0, 255);

// This gives one format per UTF-16 unit, so a CR LF or a surrogate pair takes two.
CharFormats uniform(const QString& text, CharFormat format = {})
{
    return CharFormats(text.size(), format);
}

// Formats from a mask, one letter per unit: '.' plain, 'u' underlined, 'p' pink, 'b' blue;
// capitals are the colours underlined.
CharFormats fromMask(const QString& mask)
{
    CharFormats formats;
    for (QChar m : mask) {
        CharFormat f;
        const QChar lower = m.toLower();
        if (lower == QLatin1Char('p'))
            f.color = kPink;
        else if (lower == QLatin1Char('b'))
            f.color = kBlue;
        // 'u' is underlined with no colour. 'P' and 'B' are underlined pink and blue. '.' and the
        // lower-case colour letters are not underlined.
        f.underline = m == QLatin1Char('u') || (m.isUpper() && m != lower);
        formats.append(f);
    }
    return formats;
}

struct RoundTrip {
    const char* name;
    QString text;
    CharFormats formats;
};

class RtfRoundTrip : public testing::TestWithParam<RoundTrip> { };

TEST_P(RtfRoundTrip, ReadGivesBackWhatWasWritten)
{
    const RoundTrip& c = GetParam();
    const QString rtf = Rtf::write(c.text, c.formats);
    ASSERT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1"))) << qPrintable(rtf);
    // A stored copy may come back with bare line feeds in place of CR LF.
    for (const QString& stored : { rtf, QString(rtf).replace(QLatin1String("\r\n"), QLatin1String("\n")) }) {
        const Rtf::RichText back = Rtf::read(stored);
        EXPECT_EQ(back.text, c.text) << qPrintable(stored);
        EXPECT_EQ(back.formats, c.formats) << qPrintable(stored);
    }
}

const QString kSentence = QStringLiteral("Dog food is good.");
const QString kHeader = QStringLiteral("(Words 4 )\r\n\r\nDog food is good.");

// In BeyondTheCodePage, the dog is a surrogate pair, so it takes the two 'b' entries of the mask.
INSTANTIATE_TEST_SUITE_P(Texts, RtfRoundTrip,
    testing::Values(RoundTrip { "Empty", QString(), {} }, RoundTrip { "Plain", kSentence, uniform(kSentence) },
        RoundTrip { "HeaderAndParagraphs", kHeader, uniform(kHeader) },
        RoundTrip { "TrailingLineBreaks", QStringLiteral("a\r\n\r\n"), uniform(QStringLiteral("a\r\n\r\n")) },
        RoundTrip { "OnlyALineBreak", QStringLiteral("\r\n"), uniform(QStringLiteral("\r\n")) },
        RoundTrip {
            "ColoursAndUnderline", QStringLiteral("big dog food now"), fromMask(QStringLiteral("pppbbbbPPPPPuuuu")) },
        RoundTrip { "ColourAcrossALineBreak", QStringLiteral("ab\r\ncd"), fromMask(QStringLiteral("pppppp")) },
        RoundTrip { "DigitsAfterAControlWord", QStringLiteral("a1 2"), fromMask(QStringLiteral(".p.u")) },
        RoundTrip {
            "MarkupCharacters", QStringLiteral("{\\par} \\u8364? x"), uniform(QStringLiteral("{\\par} \\u8364? x")) },
        RoundTrip { "Tabs", QStringLiteral("a\tb"), uniform(QStringLiteral("a\tb")) },
        RoundTrip { "Windows1252", QStringLiteral("café € – “q” ¶ æ"), uniform(QStringLiteral("café € – “q” ¶ æ")) },
        RoundTrip {
            "BeyondTheCodePage", QStringLiteral("Ωμέγα 犬 \U0001F436 ok"), fromMask(QStringLiteral("ppppp...bb...")) }),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

TEST(RtfWrite, UsesTablesAndTheFormsOfTheProgram)
{
    using testing::EndsWith;
    using testing::HasSubstr;
    // This is plain "a ", underlined pink "b", a plain break, blue "c" and plain "é". Pink is
    // colour 1 and blue is colour 2. The break is written as \par followed by CR LF, and é as
    // \'e9.
    const std::string rtf
        = Rtf::write(QStringLiteral("a b\r\nc\u00e9"), fromMask(QStringLiteral("..P..b."))).toStdString();
    EXPECT_THAT(rtf, HasSubstr("{\\fonttbl{\\f0"));
    EXPECT_THAT(rtf, HasSubstr("{\\colortbl ;\\red175\\green0\\blue176;\\red0\\green0\\blue255;}"));
    EXPECT_THAT(rtf, HasSubstr(" a \\cf1\\ul b\\cf0\\ulnone\\par\r\n\\cf2 c\\cf0\\'e9"));
    EXPECT_THAT(rtf, EndsWith("\\par\r\n}"));
}

TEST(RtfWrite, MissingFormatsTakeTheDefault)
{
    // Only the first of the three units is given a format. The other two read back as default.
    const Rtf::RichText back = Rtf::read(Rtf::write(QStringLiteral("abc"), fromMask(QStringLiteral("p"))));
    EXPECT_EQ(back.formats, fromMask(QStringLiteral("p..")));
}

struct HandWritten {
    const char* name;
    QString rtf;
    QString text;
    QString mask; // see fromMask
};

class RtfRead : public testing::TestWithParam<HandWritten> { };

TEST_P(RtfRead, TakesTheTextAndFormats)
{
    const HandWritten& c = GetParam();
    const Rtf::RichText read = Rtf::read(c.rtf);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.formats, fromMask(c.mask));
}

INSTANTIATE_TEST_SUITE_P(Inputs, RtfRead,
    testing::Values(
        HandWritten { "EditorDocument",
            QStringLiteral(
                "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                "{\\f1\\fnil Tahoma;}}\r\n{\\colortbl ;\\red175\\green0\\blue176;\\red0\\green0\\blue255;}\r\n"
                "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 Dog\\cf0  \\cf2\\ul food"
                "\\ulnone\\par\r\n\\cf0 caf\\'e9\\par\r\n}\r\n"),
            QStringLiteral("Dog food\r\ncafé"), QStringLiteral("ppp.BBBBbb....") },
        HandWritten { "GroupsScopeFormatting",
            QStringLiteral("{\\rtf1{\\colortbl;\\red175\\green0\\blue176;}a{\\cf1\\ul b}c\\ul d\\plain e}"),
            QStringLiteral("abcde"), QStringLiteral(".P.u.") },
        HandWritten { "PicturesObjectsAndIgnorableGroups",
            QStringLiteral("{\\rtf1 a{\\pict\\wmetafile8\\picw10 0123abcdef}b{\\object\\objemb{\\*\\objdata 01ff}"
                           "{\\result x}}c{\\*\\unknown zz}d{\\info{\\title T}}e\\bin3 }{xf}"),
            QStringLiteral("abcdef"), QStringLiteral("......") },
        HandWritten { "FieldsKeepOnlyTheirShownText",
            QStringLiteral("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt here}} now}"),
            QStringLiteral("see here now"), QStringLiteral("............") },
        HandWritten { "UnicodeWithFallbacks",
            QStringLiteral("{\\rtf1 \\u937?\\uc2\\u8364\\'80E\\uc0\\u-10179\\u-9162 !}"),
            QStringLiteral("Ω€\U0001F436!"), QStringLiteral(".....") },
        HandWritten { "SymbolsAndLineForms",
            QStringLiteral("{\\rtf1 a\\~b\\tab c\\line d\\emdash\\lquote e\\rquote\\-\\\r\nf}"),
            QStringLiteral("a\u00a0b\tc\r\nd\u2014\u2018e\u2019\r\nf"), QString(15, QLatin1Char('.')) },
        HandWritten { "ExplicitColourZeroAndUnknownIndex",
            QStringLiteral("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}a\\cf9 b\\cf0 c}"), QStringLiteral("abc"),
            QStringLiteral("b.b") },
        HandWritten { "UnbalancedBracesEndTheText", QStringLiteral("{\\rtf1 ab{\\ul c"), QStringLiteral("abc"),
            QStringLiteral("..u") },
        HandWritten { "PlainTextIsTakenAsItIs", QStringLiteral("not {rtf}\r\nat all"),
            QStringLiteral("not {rtf}\r\nat all"), QString(17, QLatin1Char('.')) }),
    [](const testing::TestParamInfo<HandWritten>& info) { return info.param.name; });

} // namespace

#include "writer/PageText.h"

#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace PageText;

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString Sep(SentenceSeparator);

// A sentence of exactly `length` characters: a capital, small letters, a full stop.
QString sentence(int length, QChar fill = u'b')
{
    return QStringLiteral("A") + QString(length - 2, fill) + QStringLiteral(".");
}

// What the cutting keeps of plain text, as a list of sentences.
QStringList cut(const QString& text)
{
    const QString kept = FilterSentenceLength(FilterSentencePieces(SplitSentences(text)));
    QStringList sentences;
    for (const QString& piece : kept.split(Sep, Qt::SkipEmptyParts))
        sentences.append(piece.trimmed());
    return sentences;
}

QStringList sentencesOf(const QString& extracted)
{
    const QString text = extracted.mid(extracted.indexOf(KeywordDivider) + KeywordDivider.size());
    QStringList sentences;
    for (const QString& piece : text.split(Sep, Qt::SkipEmptyParts))
        sentences.append(piece.trimmed());
    return sentences;
}

} // namespace

TEST(PageTextCutting, LengthBoundariesOfFirstAndLaterSentences)
{
    const struct {
        int first;
        int later;
        bool firstKept;
        bool laterKept;
    } cases[] = {
        { 45, 44, true, true },
        { 44, 45, false, true },
        { 50, 43, true, false },
        { 498, 497, true, true },
        { 499, 498, false, false },
    };
    for (const auto& c : cases) {
        const QString first = sentence(c.first, u'f');
        const QString later = sentence(c.later, u'l');
        const QStringList kept
            = cut(first + QStringLiteral(" ") + later + QStringLiteral(" The end of it all is this one."));
        EXPECT_EQ(kept.contains(first), c.firstKept) << c.first << "/" << c.later;
        EXPECT_EQ(kept.contains(later), c.laterKept) << c.first << "/" << c.later;
    }
}

TEST(PageTextCutting, FirstSentenceIsTheFirstThatPassesTheCodeFilter)
{
    const QString withDigit = QStringLiteral("There were 3 reasons given for that long delay.");
    const QStringList kept
        = cut(withDigit + QStringLiteral(" ") + sentence(45) + QStringLiteral(" ") + sentence(44, u'c'));
    EXPECT_EQ(kept, (QStringList { sentence(45), sentence(44, u'c') }));
    EXPECT_EQ(cut(withDigit + QStringLiteral(" ") + sentence(44) + QStringLiteral(" ") + sentence(50, u'c')),
        QStringList { sentence(50, u'c') });
}

TEST(PageTextCutting, CandidateLengthDecidesWhereASentenceEnds)
{
    const QString text = sentence(499) + QStringLiteral(" Next");
    EXPECT_TRUE(IsSentenceEnd(0, 499, text, false));
    const QString longer = sentence(500) + QStringLiteral(" Next");
    EXPECT_FALSE(IsSentenceEnd(0, 500, longer, false));
    EXPECT_FALSE(IsSentenceEnd(0, 25, sentence(25) + QStringLiteral(" Next"), false));
    EXPECT_TRUE(IsSentenceEnd(0, 26, sentence(26) + QStringLiteral(" Next"), false));
    EXPECT_FALSE(IsSentenceEnd(0, 30, sentence(30) + QStringLiteral(" next"), false));
    EXPECT_TRUE(IsSentenceEnd(0, 3, QStringLiteral("Ab."), false));

    // 500 characters can end only at the end of the text: it swallows the rest and is dropped.
    const QString rest = QStringLiteral(" This sentence would have been long enough to keep.");
    EXPECT_EQ(SplitSentences(sentence(500) + rest), Sep + sentence(500) + rest + Sep);
    EXPECT_TRUE(cut(sentence(500) + rest).isEmpty());
}

TEST(PageTextCutting, ShortCandidatesJoinTheNextSentence)
{
    EXPECT_EQ(SplitSentences(QStringLiteral("Mr. Smith went to the market to buy some apples. Then he left.")),
        Sep + QStringLiteral("Mr. Smith went to the market to buy some apples.") + Sep + QStringLiteral("Then he left.")
            + Sep);
}

// The cutting reads nothing past the text's last character. Here the memory after it holds a
// paragraph's end, which would cut the blank off the last piece; a debug build stops at the
// read.
TEST(PageTextCutting, NothingPastTheEndOfTheTextIsRead)
{
    const QString endsInABlank = QStringLiteral("Nothing follows this sentence but a blank. ");
    const QString paragraph = QStringLiteral("A paragraph that ends before a lone letter.");
    const struct {
        QString text;
        QString pieces;
    } cases[] = {
        { endsInABlank, Sep + endsInABlank + Sep },
        { paragraph + QChar(0x2029) + QStringLiteral("x"), Sep + paragraph + Sep + QStringLiteral("x") + Sep },
        { QStringLiteral("x"), Sep + QStringLiteral("x") + Sep },
    };
    for (const auto& c : cases) {
        const QString memory = c.text + QChar(0x2029);
        EXPECT_EQ(SplitSentences(QString::fromRawData(memory.constData(), c.text.size())), c.pieces)
            << c.text.toStdString();
    }
}

TEST(PageTextCutting, CodeFilterDropsWholeSentences)
{
    const struct {
        QString text;
        bool kept;
    } cases[] = {
        { QStringLiteral("Plain words and commas, quotes \"and\" marks!"), true },
        { QStringLiteral("A digit 7 drops it"), false },
        { QStringLiteral("A brace { drops it"), false },
        { QStringLiteral("A tilde ~ drops it"), false },
        { QStringLiteral("Caf\u00E9 is accented"), false },
        { QStringLiteral("It\u2019s curly"), false },
        { QStringLiteral("An em dash \u2014 here"), false },
        { QStringLiteral("An ellipsis\u2026"), false },
        { QStringLiteral("Han \u4E2D is outside the code page"), false },
        { QStringLiteral("A non\u00A0breaking space"), false },
    };
    for (const auto& c : cases) {
        const QString out = FilterSentencePieces(Sep + c.text + Sep);
        EXPECT_EQ(out.contains(c.text), c.kept) << c.text.toStdString();
        EXPECT_TRUE(out.startsWith(Sep + QStringLiteral("\r\n")));
    }
}

TEST(PageTextDecoding, EntityTable)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("&amp;lt;"), QStringLiteral("<") },
        { QStringLiteral("a&nbsp;b"), QStringLiteral("a b") },
        { QStringLiteral("a&NBSP;b"), QStringLiteral("a&NBSP;b") },
        { QStringLiteral("&QUOT;x&quot;"), QStringLiteral("\"x\"") },
        // Typographic quotes, apostrophes and dashes, as characters or entities, read plain.
        { QStringLiteral("\u201Cq\u201D \u2013 \u2018it\u2019s\u2019"), QStringLiteral("\"q\" - 'it's'") },
        { QStringLiteral("&#8220;&#8230;&#8482;&#8364;&#8217;&rsquo;"), QStringLiteral("\"...\u2122\u20AC''") },
        { QStringLiteral("&copy;&reg;&laquo;&raquo;&not;&brvbar;"), QStringLiteral("\u00A9\u00AE\u00AB\u00BB\u00AC|") },
        { QStringLiteral("it\u00E2\u20AC\u2122s"), QStringLiteral("it's") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(c.in), c.out) << c.in.toStdString();
}

TEST(PageTextDecoding, TypographicQuotesAndApostrophesKeepTheirSentence)
{
    const QString body = QStringLiteral("This sentence is long enough to be kept by the filter. ");
    for (const char* quoted : { "He said \u201Cthe weather is fine today for a long walk\u201D and it\u2019s true.",
             "He said &#8220;the weather is fine today for a long walk&#8221; and it&rsquo;s true." }) {
        const QString page = QStringLiteral("<body>") + body + QString::fromUtf8(quoted)
            + QStringLiteral(" The end is near and this one is also long.</body>");
        EXPECT_TRUE(
            sentencesOf(ExtractPageText(page))
                .contains(QStringLiteral("He said \"the weather is fine today for a long walk\" and it's true.")))
            << quoted;
    }
}

TEST(PageTextExtraction, DescriptionAndBodyWithoutTitleOrHeadings)
{
    const QString page = QStringLiteral(
        "<html><head><title>  Garden care  </title>"
        "<meta name=\"keywords\" content=\"roses, soil, Water &amp; <b>light</b>\">"
        "<meta name=\"description\" content=\"Every garden needs some regular care through the year\">"
        "</head><body class=main><h1>Watering</h1><p>Roses want water early in the morning before the sun is high.</p>"
        "<!-- Hidden comment words are never shown to the reader at all. -->"
        "<script>Hidden script words are never shown to the reader at all.</script>"
        "<style>Hidden style words are never shown to the reader at all.</style>"
        "<p>Good soil keeps&nbsp;the roots healthy and strong all through the year.</p></body></html>");
    const QString result = ExtractPageText(page);
    EXPECT_TRUE(result.startsWith(QStringLiteral("roses, soil, Water &amp; <b>light</b>") + KeywordDivider));
    EXPECT_EQ(sentencesOf(result),
        (QStringList { QStringLiteral("Every garden needs some regular care through the year."),
            QStringLiteral("Roses want water early in the morning before the sun is high."),
            QStringLiteral("Good soil keeps the roots healthy and strong all through the year.") }));
    const QString sentences = result.mid(result.indexOf(KeywordDivider) + KeywordDivider.size());
    EXPECT_TRUE(sentences.startsWith(QStringLiteral("\r\nEvery garden")));
    EXPECT_FALSE(sentences.endsWith(Sep));
}

// Every block of the page ends a sentence; headings and text that stops without a sentence
// mark are no sentences; words in inline markup stay in their sentence.
TEST(PageTextExtraction, BlocksEndSentencesAndInlineMarkupStaysInThem)
{
    const QString page = QStringLiteral(
        "<body><h2>Choosing the Pots for a Sunny Balcony Garden</h2>"
        "<p>It\u2019s easier than most people think to grow tomatoes on a balcony.</p>"
        "<ul><li>Cherry tomatoes ripen quickly and keep cropping until the autumn</li>"
        "<li>Bush varieties stay compact and need no tall canes at all.</li></ul>"
        "<table><tr><td>A tall variety that grows quickly and gives sweet fruit</td><td>seventy days</td></tr></table>"
        "<p>The <code>read</code> function takes a <em>buffer</em> and returns how many bytes it read.</p>"
        "<p>The following example shows the whole loop in one place:</p>"
        "<p>Short one.</p><p>Then a sentence that follows a short paragraph of its own.</p></body>");
    EXPECT_EQ(sentencesOf(ExtractPageText(page)),
        (QStringList { QStringLiteral("It's easier than most people think to grow tomatoes on a balcony."),
            QStringLiteral("Bush varieties stay compact and need no tall canes at all."),
            QStringLiteral("The read function takes a buffer and returns how many bytes it read."),
            QStringLiteral("Then a sentence that follows a short paragraph of its own.") }));
}

TEST(PageTextExtraction, MetaAndBodyEdgeCases)
{
    // content before name gives no keywords; an unclosed value runs to the page's end.
    EXPECT_TRUE(
        ExtractPageText(QStringLiteral("<meta content=\"a, b\" name=\"keywords\">")).startsWith(KeywordDivider));
    EXPECT_EQ(ExtractPageText(QStringLiteral("<meta name=\"Keywords\" content=\"a, b")),
        QStringLiteral("a, b") + KeywordDivider);
    EXPECT_EQ(ExtractPageText(QString()), KeywordDivider);

    EXPECT_EQ(GetBodyText(QStringLiteral("<p>no body</p>")), QString());
    EXPECT_EQ(GetBodyText(QStringLiteral("<BODY bgcolor=white> in </body> out")), QStringLiteral("in"));
    EXPECT_EQ(GetBodyText(QStringLiteral("<body> in </body> after </body> ")), QStringLiteral("in </body> after"));
    EXPECT_EQ(GetBodyText(QStringLiteral("<body></body>tail")), QStringLiteral("</body>tail"));

    EXPECT_EQ(ReplaceMarkup(QStringLiteral("a<unknown x=1>b<br/>c< d")),
        QStringLiteral("a") + BreakMarker + QStringLiteral("b") + BreakMarker + QStringLiteral("c< d"));
    EXPECT_EQ(RemoveControlChars(QStringLiteral("a\tb\r\nc\x01")), QStringLiteral("a b c"));
    EXPECT_EQ(RemoveControlChars(QStringLiteral("\na.\nb \nc\n\r\nd\n")), QStringLiteral(" a. b c d "));
}

TEST(PageTextExtraction, LineBreaksOfTheSourceSeparateWords)
{
    auto page = [](const char* between) {
        return QStringLiteral("<body><p>Every Programming") + QString::fromLatin1(between)
            + QStringLiteral("Language needs a careful and patient teacher.</p></body>");
    };
    const QStringList withBlank = sentencesOf(ExtractPageText(page(" ")));
    ASSERT_EQ(withBlank.size(), 1);
    EXPECT_TRUE(withBlank.first().contains(QStringLiteral("Every Programming Language needs")));
    for (const char* lineBreak : { "\n", "\r\n", "\r", "\n\n" })
        EXPECT_EQ(sentencesOf(ExtractPageText(page(lineBreak))), withBlank) << lineBreak;
}

// The boxes around an article go by their element or by whole words of their id or class;
// an article whose class only begins like a box word, or sits in a wrapper that holds a side
// bar, stays. "{a}" stands for the story's paragraphs, "{l}" for it in lines, "{k}" for its
// paragraphs with a link and an emphasis in each sentence, "{e}" for them each ending in a
// link, "{r}" for them each mostly one link with words of their own around it, as in a roundup,
// "{z}" and "{h}" for its paragraphs each ending in an ellipsis, as a character or as the entity,
// "{f}" for one paragraph of it with a footnote mark after each sentence, "{b}" for a box's
// paragraphs, "{c}" and "{s}" for eight teaser cards whose summaries end in an ellipsis or a
// stop. Each page is read twice, with a news brief beside long boxes and with a long story beside
// short ones: where the story is decides, not how much text a box holds.
TEST(PageTextExtraction, ArticlesStayAndTheBoxesAroundThemGo)
{
    const QStringList brief = {
        QStringLiteral("The council voted on Tuesday evening to close the old market hall for repairs."),
        QStringLiteral("Traders will move to a row of tents on the square beside the cathedral."),
        QStringLiteral("The hall is to open again before the Christmas market in the winter."),
    };
    const QStringList longStory = brief
        + QStringList { QStringLiteral("The opinion column argues its whole case in this very sentence, from the "
                                       "first claim about the city's buses to the last word on who pays."),
              QStringLiteral("Its author has written about the city's roads and markets for many years."),
              QStringLiteral("Readers who shop in the hall every week wrote in to say they will miss it."),
              QStringLiteral("The repairs are paid for by the city and by a fund the traders set up.") };
    const QStringList longBox = {
        QStringLiteral("Accept all cookies to get the best experience of our site today."),
        QStringLiteral("Sign up for our weekly letter and never miss a story from the city."),
        QStringLiteral("Great post, thank you so much for sharing this with all of us here."),
        QStringLiteral("Read more about the new bus lanes that open across the river this spring."),
        QStringLiteral("Our most popular stories this week are listed here for you to enjoy."),
        QStringLiteral("Follow us on every network and share this story with your friends."),
        QStringLiteral("All rights are reserved by the publisher of this small local newspaper."),
        QStringLiteral("We use cookies and similar tools to understand how you use this site."),
    };
    const QStringList shortBox = longBox.first(1);
    const char* structures[] = {
        // Articles whose class or wrapper only looks like a box.
        "<div class=\"commentary-body\">{a}</div>",
        "<div class=\"CommentaryBody\">{a}</div>",
        "<div class=\"post subscriber-content\">{a}</div>",
        "<div class=\"page has-sidebar\"><article>{a}</article><aside>{b}</aside></div>",
        "<div class=\"no-sidebar\">{a}</div>",
        "<div class=\"layout--with-comments\">{a}<ol class=\"comment-list\"><li>{b}</li></ol></div>",
        "<article class=\"post type-post category-cookies tag-newsletter\">{a}</article>",
        "<div class=\"content-sidebar-wrap\"><main class=\"content\">{a}</main><div class=\"sidebar\">{b}</div></div>",
        "<div id=\"footer-wrap\"><div id=\"content\" role=\"main\">{a}</div><div id=\"footer\">{b}</div></div>",
        // Articles about cookies or consent, and the docs of a tool named after cookies.
        "<div class=\"cookie-recipe\">{a}</div>",
        "<section id=\"cookies\">{a}</section>",
        "<article class=\"post cookies-recipe\">{a}</article>",
        "<div class=\"section\" id=\"cookiecutter\">{a}</div>",
        "<div class=\"entry\" id=\"informed-consent\">{a}</div>",
        // A story and its side column in one wrapper named after the side bar, with no main
        // element: the wrapper stays, the side bar in it goes.
        "<div id=\"content-sidebar-wrap\"><div id=\"content\" class=\"hfeed\"><div class=\"post hentry\">{a}</div>"
        "</div><div id=\"sidebar\">{b}</div></div><div id=\"footer\">{b}</div>",
        "<div class=\"site-content-sidebar-wrap\"><div class=\"entry-content\">{a}</div>"
        "<div class=\"widget-area sidebar\">{b}</div></div>",
        // A page in one form: the form stays, the side bar in it goes.
        "<form id=\"aspnetForm\"><div id=\"content\">{a}</div><div id=\"sidebar\">{b}</div></form>",
        // The same with no mark of the story but its paragraphs.
        "<form id=\"aspnetForm\"><div id=\"maincol\"><h2>Market hall to close</h2>{a}</div>"
        "<div id=\"sidebar\">{b}</div></form>",
        // A page in one form with a mark of the story outside it, the site's name, the story's
        // title or its byline: the form holds the story's text and stays, as it does with the
        // title inside it.
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div id=\"sidebar\">{b}</div>"
        "<div class=\"article\">{a}</div></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div id=\"sidebar\">{b}</div>"
        "<div><div>{a}</div></div></form>",
        "<h1>Market hall to close</h1><form id=\"aspnetForm\"><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<div class=\"post-meta\"><span>Posted by Ann Smith</span> <span>in City news</span></div>"
        "<form id=\"aspnetForm\"><div class=\"content\">{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<form id=\"aspnetForm\"><h1>Market hall to close</h1><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        // The same with a small paragraph or form outside the form as well, a tagline, a lede, a
        // copyright line, a breadcrumb, a byline, a search or newsletter form, or with the story
        // in lines: the form holds more of the story's text than lies outside it and stays.
        "<div id=\"logo\"><h1>The City Paper</h1><p>Your city, every morning.</p></div>"
        "<form id=\"aspnetForm\"><div id=\"sidebar\">{b}</div><div>{a}</div></form>",
        "<h1>Market hall to close</h1><p class=\"intro\">Repairs start next week.</p>"
        "<form id=\"aspnetForm\"><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div>{a}</div>"
        "<div id=\"sidebar\">{b}</div></form><p>&copy; 2026 The City Paper. All rights reserved.</p>",
        "<h1>Market hall to close</h1><p class=\"breadcrumb\"><a href=\"/\">Home</a> &gt; City</p>"
        "<form id=\"aspnetForm\"><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<p class=\"post-meta\">Posted by Ann Smith in City news</p><p class=\"byline\">By Ann Smith.</p>"
        "<form id=\"aspnetForm\"><div class=\"content\">{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<div id=\"top\"><h1>The City Paper</h1><form action=\"/search\"><p>Search the whole site.</p>"
        "<input name=\"q\"></form></div><form id=\"aspnetForm\"><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        "<h1>Market hall to close</h1><form id=\"aspnetForm\"><div>{a}</div><div id=\"sidebar\">{b}</div></form>"
        "<form action=\"/letter\"><p>Sign up for our letter.</p><input name=\"email\"></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div id=\"sidebar\">{b}</div>"
        "<div>{l}</div></form>",
        // The same with links and emphases in the story's sentences, or sentences that end in a
        // link or an ellipsis, and a few plain sentences, or a list of links, after the form: a
        // sentence weighs as much with them as without, a list of links next to nothing.
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{k}</div>"
        "<div id=\"sidebar\">{b}</div></form><div>Copyright 2026 the paper. All 12 rights kept. Copy 0 pages.</div>",
        "<div id=\"header\"><p>The City Paper</p></div><h1>Market hall to close</h1><form id=\"aspnetForm\">"
        "<div>{e}</div><div id=\"sidebar\">{b}</div></form><div class=\"bottom\">This paper is written in spare "
        "hours since 2009. You may copy any story of 2026 if you name its writer. The pages are made with "
        "version 3 of a small tool.</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{z}</div>"
        "<div id=\"sidebar\">{b}</div></form><div>Made in 2026 by the paper.<br>All 12 rights are kept by the "
        "paper.<br>Call 555 0199 to reach the desk.</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{a}</div></form><ul>"
        "<li><a href=\"/1\">The 1st walk along the river was longer than the one before it.</a></li>"
        "<li><a href=\"/2\">The 2nd walk along the river was longer than the one before it.</a></li>"
        "<li><a href=\"/3\">The 3rd walk along the river was longer than the one before it.</a></li>"
        "<li><a href=\"/4\">The 4th walk along the river was longer than the one before it.</a></li></ul>",
        // The same with the story as a roundup, ending in the ellipsis entity or carrying footnote
        // marks, a copyright line after the form; or with small boxes after the form that outweigh
        // the story, together or alone: eight teaser cards cut with an ellipsis or a stop, an
        // "about" paragraph with a link, a bold and an emphasis. No reader takes many blocks parted
        // by their titles, or one block alone, for the story.
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{r}</div>"
        "<div id=\"sidebar\">{b}</div></form><div>Copyright 2026 the paper, all rights kept.</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{h}</div>"
        "<div id=\"sidebar\">{b}</div></form><div>Copyright 2026 the paper, all rights kept.</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div>{f}</div>"
        "<div id=\"sidebar\">{b}</div></form><div>Copyright 2026 the paper, all rights kept.</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{a}</div></form>"
        "<div class=\"more-news\">{c}</div>",
        "<div id=\"header\"><p>The City Paper</p></div><form id=\"aspnetForm\"><div>{l}</div></form>"
        "<div class=\"more-news\">{s}</div>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\"><div>{a}</div>"
        "<div id=\"sidebar\">{b}</div></form><div class=\"about\"><b>About us.</b> The <a href=\"/about\">City "
        "Paper</a> is a <em>small</em> paper that 12 people have written in their spare hours since 1990. We "
        "write about the 3 markets of the city, its 40 streets and the 2 rivers that run through it. Write to "
        "the 12 of us if you have a story to tell, or call 555 0199.</div>",
        // A page-wide form named for the layout it holds, not for what it is.
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\" class=\"layout sidebar-right\">"
        "<div>{k}</div><div id=\"sidebar\">{b}</div></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"mainForm\" class=\"main-content comment-enabled\">"
        "<div>{a}</div></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"commentsEnabled\"><div>{l}</div></form>",
        "<div id=\"logo\"><h1>The City Paper</h1></div><form class=\"sticky-footer\"><div>{a}</div></form>",
        // Beside it a comment form named so, that may hold more than the story: it goes.
        "<div id=\"logo\"><h1>The City Paper</h1></div><form id=\"aspnetForm\"><div id=\"sidebar\">{b}</div>"
        "<div>{l}</div></form><form id=\"commentForm\">{b}<textarea></textarea></form>",
        "<h1>Market hall to close</h1><form id=\"aspnetForm\"><div>{a}</div></form>"
        "<form class=\"comment-form\" action=\"/comment\">{b}<textarea></textarea></form>",
        // A form opened inside the page's form, never closed before it: the small one goes.
        "<h1>Market hall to close</h1><form id=\"aspnetForm\"><form action=\"/search\"><p>Search the site.</p>"
        "<input name=\"q\"></form><div>{a}</div><div id=\"sidebar\">{b}</div></form>",
        // An article inside three named boxes, with no main element.
        "<div class=\"footer-push\"><div class=\"content-sidebar-wrap\"><div class=\"sidebar-content\">"
        "<article>{a}</article><div class=\"sidebar\">{b}</div></div></div></div><footer>{b}</footer>",
        // The story's mark with the fewest boxes around it is the story: not a widget named for
        // content in the side bar, nor the site's title in the header when there is a main element.
        "<div id=\"content-sidebar-wrap\"><div id=\"content\">{a}</div>"
        "<div id=\"sidebar\"><div class=\"widget-content\">{b}</div></div></div>",
        "<header><h1>The City Paper</h1></header><div class=\"content-sidebar-wrap\"><main>{a}</main>"
        "<aside>{b}</aside></div>",
        // A footer, an aside or a navigation never holds the story, whatever is in it, and the
        // heading in the page's header is the site's name.
        "{a}<footer><article>{b}</article></footer>",
        "<nav><h1>The City Paper</h1>{b}</nav>{a}",
        "<header><h1>The City Paper</h1><nav>{b}</nav></header><div class=\"content-sidebar-wrap\">"
        "<article>{a}</article><aside>{b}</aside></div>",
        "<div id=\"header\"><h1 id=\"title\">The City Paper</h1></div><div id=\"content-sidebar-wrap\">"
        "<div class=\"post hentry\"><h2>Market hall to close</h2>{a}</div><div id=\"sidebar\">{b}</div></div>",
        // A short story beside a long box: a side bar, comments, a footer, related posts and a
        // newsletter box go, whatever their length.
        "<main><h1>Market hall to close</h1>{a}</main><aside class=\"sidebar\">{b}</aside>",
        "<div class=\"brief\"><h1>Market hall to close</h1>{a}</div><div class=\"sidebar\">{b}</div>",
        "<h1>Market hall to close</h1>{a}<section id=\"comments\"><h2>Comments</h2>"
        "<article class=\"reply\">{b}</article><article class=\"reply\">{b}</article></section>",
        "<div class=\"post\"><h1>Market hall to close</h1>{a}</div>"
        "<div class=\"comments\"><div class=\"media\"><div class=\"media-body\">{b}</div></div></div>",
        "<article><h1>Market hall to close</h1>{a}</article><footer class=\"site-footer\">{b}</footer>",
        "<article>{a}</article><aside class=\"related-posts\"><article>{b}</article></aside>",
        "<div class=\"entry-content\">{a}<div class=\"newsletter-box\">{b}</div></div>",
        // A comment form that holds less than the story beside it, in lines or in paragraphs, goes
        // with its comments.
        "<div class=\"post\"><h1>Market hall to close</h1>{l}</div><form action=\"/comment\">"
        "<p>Great post, thank you so much for sharing this with all of us here.</p>"
        "<p>What a shame, my family has shopped in that old hall for many years.</p><textarea></textarea></form>",
        "<h1>Market hall to close</h1>{a}<form action=\"/comment\">"
        "<p>Great post, thank you so much for sharing this with all of us here.</p><textarea></textarea></form>",
        "<div class=\"post\"><h1>Market hall to close</h1>{k}</div><form action=\"/comment\">"
        "<p>Great post, thank you so much for sharing this with all of us here.</p>"
        "<p>What a shame, my family has shopped in that old hall for many years.</p><textarea></textarea></form>",
        // A recipe for cookie bars, and pages about a privacy policy or privacy law, are no consent
        // strips.
        "<div id=\"recipe-cookie-bars\">{a}</div><aside>{b}</aside>",
        "<div class=\"privacy-policy\">{a}</div><aside>{b}</aside>",
        "<section id=\"privacy-law\">{a}</section><aside>{b}</aside>",
        // Consent banners, named after the service that shows them.
        "<div id=\"CybotCookiebotDialog\">{b}</div>{a}",
        "<div id=\"BorlabsCookieBox\">{b}</div>{a}",
        "<div id=\"onetrust-consent-sdk\">{b}</div>{a}",
        "<div class=\"optanon-alert-box-wrapper\">{b}</div>{a}",
        "<div id=\"didomi-host\">{b}</div>{a}",
        "<div id=\"usercentrics-root\">{b}</div>{a}",
        "<div id=\"iubenda-cs-banner\">{b}</div>{a}",
        "<div class=\"osano-cm-window\">{b}</div>{a}",
        "<div id=\"termly-code-snippet-support\">{b}</div>{a}",
        "<div id=\"cmplz-cookiebanner-container\">{b}</div>{a}",
        "<div id=\"GDPRNotice\">{b}</div>{a}",
        // Consent banners, named by "cookie" or "consent" with a word for a window, or by both.
        "<div id=\"cookie-notice\" role=\"dialog\">{b}</div>{a}",
        "{a}<div id=\"cookie-law-info-bar\">{b}</div>",
        "{a}<div class=\"consent-modal\">{b}</div>",
        "{a}<div id=\"cookiesPopup\">{b}</div>",
        "{a}<div id=\"cookieConsent\">{b}</div>",
        "{a}<div id=\"eu-cookie-law\">{b}</div>",
        "<div class=\"privacy-notice\">{b}</div>{a}",
        // Boxes named by a whole word, singular or plural, before any qualifier.
        "{a}<ol class=\"comment-list\"><li>{b}</li></ol>",
        "{a}<ol class=\"commentlist\"><li>{b}</li></ol>",
        "{a}<div id=\"comments\">{b}</div>",
        // A thread whose text lies in a box within the box.
        "{a}<div id=\"comments\"><ol class=\"comment-list\"><li>{b}</li><li>{b}</li><li>{b}</li></ol></div>",
        "{a}<div class=\"entry site-footer\">{b}</div>",
        "{a}<div id=\"sidebar2\">{b}</div>",
        "{a}<div class=\"sidebar-has-widgets\">{b}</div>",
        "{a}<div class=\"share-box\">{b}</div>",
        "{a}<div class=\"newsletter_signup\">{b}</div>",
        "{a}<div id=\"disqus_thread\">{b}</div>",
        // Boxes by their element.
        "<nav>{b}</nav>{a}<aside>{b}</aside><footer>{b}</footer>",
        "<div class=\"toc\" role=\"navigation\">{b}</div>{a}<div id=\"secondary\" role=\"complementary\">{b}</div>"
        "<div role=\"contentinfo\">{b}</div>",
    };
    const auto paragraphs = [](const QStringList& sentences) {
        return QStringLiteral("<p>") + sentences.join(QStringLiteral("</p><p>")) + QStringLiteral("</p>");
    };
    const struct {
        const char* name;
        QStringList story;
        QStringList box;
    } proportions[] = { { "a short story beside long boxes", brief, longBox },
        { "a long story beside short boxes", longStory, shortBox } };
    // A sentence as writers mark it up: a link and an emphasis inside it, or a link at its end.
    const auto linked = [](QString sentence) {
        QStringList words = sentence.split(u' ');
        words[1] = QStringLiteral("<a href=\"/town\">") + words[1] + QStringLiteral("</a>");
        words[words.size() - 2] = QStringLiteral("<em>") + words[words.size() - 2] + QStringLiteral("</em>");
        return words.join(u' ');
    };
    const auto endingInALink = [](QString sentence) {
        const qsizetype lastWords = sentence.lastIndexOf(u' ', sentence.lastIndexOf(u' ') - 1) + 1;
        return sentence.first(lastWords) + QStringLiteral("<a href=\"/more\">") + sentence.sliced(lastWords).chopped(1)
            + QStringLiteral("</a>.");
    };
    const auto withEllipsis = [](QString sentence) { return sentence.chopped(1) + QStringLiteral("\u2026"); };
    const auto inARoundup = [](QString sentence) {
        const qsizetype title = sentence.indexOf(u' ') + 1;
        const qsizetype lastWord = sentence.lastIndexOf(u' ') + 1;
        return sentence.first(title) + QStringLiteral("<a href=\"/story\">")
            + sentence.sliced(title, lastWord - 1 - title) + QStringLiteral("</a> ") + sentence.sliced(lastWord);
    };
    const auto withEntityEllipses = [](const QStringList& sentences) {
        QStringList marked;
        for (const QString& sentence : sentences) {
            marked.append(sentence.chopped(1)
                + (marked.size() % 2 == 0 ? QStringLiteral("&hellip;") : QStringLiteral("&#8230;")));
        }
        return marked;
    };
    // The marks as pages write them: a linked number in brackets, a number in brackets, a linked number.
    const auto withFootnoteMarks = [](const QStringList& sentences) {
        const QString marks[] = { QStringLiteral("<sup><a href=\"#n%1\">[%1]</a></sup>"),
            QStringLiteral("<sup>[%1]</sup>"), QStringLiteral("<sup id=\"r%1\"><a href=\"#n%1\">%1</a></sup>") };
        QStringList marked;
        for (const QString& sentence : sentences)
            marked.append(sentence + marks[marked.size() % 3].arg(marked.size() + 1));
        return QStringLiteral("<p>") + marked.join(u' ') + QStringLiteral("</p>");
    };
    const auto teaserCards = [](const QString& end) {
        QString cards;
        for (int i = 1; i <= 8; ++i) {
            cards += QStringLiteral("<div class=\"card\"><a href=\"/m%1\"><h3>Market news</h3></a><p>Report %1 of the "
                                    "season says the hall opens again after the rain, and the traders%2</p></div>")
                         .arg(QString::number(i), end);
        }
        return cards;
    };
    for (const auto& proportion : proportions) {
        for (const char* structure : structures) {
            QString body = QString::fromLatin1(structure);
            QStringList story = proportion.story;
            if (body.contains(QStringLiteral("{z}")) || body.contains(QStringLiteral("{h}"))) {
                // Research reads an ellipsis as three stops.
                for (QString& sentence : story)
                    sentence = sentence.chopped(1) + QStringLiteral("...");
            }
            QStringList links;
            QStringList endingLinks;
            QStringList ellipses;
            QStringList roundup;
            for (const QString& sentence : proportion.story) {
                links.append(linked(sentence));
                endingLinks.append(endingInALink(sentence));
                ellipses.append(withEllipsis(sentence));
                roundup.append(inARoundup(sentence));
            }
            body.replace(QStringLiteral("{a}"), paragraphs(proportion.story))
                .replace(QStringLiteral("{l}"), proportion.story.join(QStringLiteral("<br>")))
                .replace(QStringLiteral("{k}"), paragraphs(links))
                .replace(QStringLiteral("{e}"), paragraphs(endingLinks))
                .replace(QStringLiteral("{r}"), paragraphs(roundup))
                .replace(QStringLiteral("{z}"), paragraphs(ellipses))
                .replace(QStringLiteral("{h}"), paragraphs(withEntityEllipses(proportion.story)))
                .replace(QStringLiteral("{f}"), withFootnoteMarks(proportion.story))
                .replace(QStringLiteral("{b}"), paragraphs(proportion.box))
                .replace(QStringLiteral("{c}"), teaserCards(QStringLiteral("\u2026")))
                .replace(QStringLiteral("{s}"), teaserCards(QStringLiteral(".")));
            EXPECT_EQ(sentencesOf(ExtractPageText(QStringLiteral("<body>") + body + QStringLiteral("</body>"))), story)
                << proportion.name << ": " << structure;
        }
    }
}

// A box that is never closed has no end to cut at: its text stays, and a box of its name that
// is closed, later or inside it, still goes.
TEST(PageTextExtraction, ABoxThatIsNeverClosedStays)
{
    const QString story = QStringLiteral("The council voted on Tuesday evening to close the old market hall.");
    const QString open = QStringLiteral("Traders will move to a row of tents on the square beside the cathedral.");
    const QString closed = QStringLiteral("Sign up for our weekly letter and never miss a story from the city.");
    const struct {
        const char* structure;
        QStringList kept;
    } cases[] = {
        { "<h1>Market</h1><p>{s}</p><div class=\"sidebar\"><p>{o}</p>", { story, open } },
        { "<aside><p>{o}</p><h1>Market</h1><p>{s}</p><aside><p>{c}</p></aside>", { open, story } },
        { "<h1>Market</h1><p>{s}</p><div class=\"sidebar\"><p>{o}</p><div class=\"share\"><p>{c}</p></div>",
            { story, open } },
    };
    for (const auto& c : cases) {
        QString body = QString::fromLatin1(c.structure);
        body.replace(QStringLiteral("{s}"), story)
            .replace(QStringLiteral("{o}"), open)
            .replace(QStringLiteral("{c}"), closed);
        EXPECT_EQ(sentencesOf(ExtractPageText(QStringLiteral("<body>") + body + QStringLiteral("</body>"))), c.kept)
            << c.structure;
    }
}

// A story in lines, not paragraphs, in an article beside a form that holds the page's only
// paragraph: the form goes.
TEST(PageTextExtraction, AFormBesideAStoryInLinesGoes)
{
    const QString first = QStringLiteral("The council voted on Tuesday evening to close the old market hall.");
    const QString second = QStringLiteral("Traders will move to a row of tents on the square beside the cathedral.");
    const QString letter = QStringLiteral("Sign up for our weekly letter and never miss a story from the city.");
    const QString page = QStringLiteral("<body><article><h1>Market</h1>%1<br>%2</article><form action=\"/letter\">"
                                        "<p>%3</p><input name=\"email\"></form></body>")
                             .arg(first, second, letter);
    EXPECT_EQ(sentencesOf(ExtractPageText(page)), (QStringList { first, second }));
}

// A news brief in a page-wide form, with the site's name and tagline above it: the page's
// description, which the research puts before the body, is no text outside the form.
TEST(PageTextExtraction, APageInOneFormKeepsABriefBelowItsDescription)
{
    const QString opening
        = QStringLiteral("The old market hall closes for repairs and its traders move to the square for the year.");
    const QString closing = QStringLiteral("The council expects the hall to open again before the winter market.");
    const QString brief = QStringLiteral("The council voted on Tuesday evening to close the old market hall.");
    const QString page = QStringLiteral("<html><head><title>Market hall to close</title>"
                                        "<meta name=\"description\" content=\"%1 %2\"></head><body><div id=\"logo\">"
                                        "<h1>The City Paper</h1><p>Your city, every morning.</p></div>"
                                        "<form id=\"aspnetForm\"><div><p>%3</p></div></form></body></html>")
                             .arg(opening, closing, brief);
    EXPECT_EQ(sentencesOf(ExtractPageText(page)), (QStringList { opening, closing, brief }));
}

// A footnote mark after a sentence's stop is no part of the sentences: the sentence before it and
// the one after it stay whole and keep their weight, so the page-wide form still holds more of
// the story than the licence after it. A superscript after a word is part of its sentence, which
// its digit drops.
TEST(PageTextExtraction, AStoryWithFootnoteMarksKeepsItsPageWideForm)
{
    const QString voted
        = QStringLiteral("The council voted on Tuesday evening to close the old market hall for repairs.");
    const QString open = QStringLiteral("The hall is to open again before the Christmas market in the winter.");
    const QString plain = QStringLiteral("Traders will move to a row of tents on the square beside the cathedral.");
    const struct {
        QString story;
        QStringList kept;
    } cases[] = {
        { QStringLiteral("<p>%1<sup>1</sup></p><p>%2<sup><a href=\"#n2\">2</a></sup></p><p>%3</p>")
                .arg(voted, open, plain),
            { voted, open, plain } },
        { QStringLiteral("<p>%1<sup>[1]</sup> %2<sup>*</sup> %3</p>").arg(voted, open, plain), { voted, open, plain } },
        { QStringLiteral("<p>The new hall will have four hundred m<sup>2</sup> of floor for the traders. %1</p>"
                         "<p>%2</p>")
                .arg(open, plain),
            { open, plain } },
    };
    for (const auto& c : cases) {
        const QString page = QStringLiteral(
            "<html><body><div id=\"logo\"><h1>The City Paper</h1></div><form id=\"form1\">%1</form><div>This paper is "
            "written in spare hours since 2009. You may copy any story of 2026 if you name its writer. The pages are "
            "made with version 3 of a small tool.</div></body></html>")
                                 .arg(c.story);
        EXPECT_EQ(sentencesOf(ExtractPageText(page)), c.kept) << c.story.toStdString();
    }
}

TEST(PageTextSearchBox, KeywordCleanUpAndBlankTest)
{
    EXPECT_EQ(CleanSearchKeyword(QStringLiteral("a/b:c")), QStringLiteral("a b c"));
    EXPECT_EQ(CleanSearchKeyword(QStringLiteral("\\/:*?\"<>|x")), QStringLiteral("         x"));
    EXPECT_EQ(CheckSpaces(QStringLiteral("   ")), QString());
    EXPECT_EQ(CheckSpaces(QString()), QString());
    EXPECT_EQ(CheckSpaces(QStringLiteral(" a ")), QStringLiteral(" a "));
    EXPECT_EQ(CheckSpaces(QStringLiteral("\t")), QStringLiteral("\t"));
}

// Real documentation pages that Debian packages ship: whatever the markup, no sentence may
// carry a tag, an entity, or text of a script, style or comment.
TEST(PageTextExtraction, RealPagesGiveCleanSentences)
{
    const QDir pages(TestProgramFolder::fixture(QStringLiteral("pages")));
    const QStringList files = pages.entryList({ QStringLiteral("*.html") });
    ASSERT_GE(files.size(), 5);
    const QRegularExpression tag(QStringLiteral(R"(<[A-Za-z/!][^>]*>)"));
    const QRegularExpression entity(QStringLiteral(R"(&#?\w+;)"));
    const QRegularExpression hidden(QStringLiteral(R"(<(script|style)[^>]*>([\s\S]*?)</\1>|<!--([\s\S]*?)-->)"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype total = 0;
    for (const QString& name : files) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QStringList sentences = sentencesOf(ExtractPageText(html));
        EXPECT_GE(sentences.size(), 1) << name.toStdString();
        total += sentences.size();

        QStringList hiddenLines;
        for (auto it = hidden.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            for (const QString& line : (m.captured(2) + m.captured(3)).split(u'\n')) {
                if (line.trimmed().size() >= 20)
                    hiddenLines.append(line.trimmed());
            }
        }
        for (const QString& s : sentences) {
            EXPECT_FALSE(tag.match(s).hasMatch()) << name.toStdString() << ": " << s.toStdString();
            EXPECT_FALSE(entity.match(s).hasMatch()) << name.toStdString() << ": " << s.toStdString();
            EXPECT_GE(s.size(), 44) << name.toStdString() << ": " << s.toStdString();
            for (const QString& line : hiddenLines)
                EXPECT_FALSE(s.contains(line)) << name.toStdString() << ": " << s.toStdString();
        }
    }
    EXPECT_GE(total, 100);
}

#include "writer/PageText.h"

#include "platform/RegExp.h"
#include "platform/Windows1252.h"

#include <algorithm>

namespace PageText {

namespace {

    const QString CrLf = QStringLiteral("\r\n");

    // Markup, in the order it is removed. Each match is replaced where it stands, in one pass per
    // pattern, so the cost grows with the page and not with the page times its tags. What is
    // not said otherwise becomes a block boundary (BreakMarker).
    struct Markup {
        QString pattern;
        bool inlineTag = false; // removed without a trace: the text around it runs on
    };
    const Markup MarkupPatterns[] = {
        { QStringLiteral(R"(<!--[\s\S]+?-->)") },
        { QStringLiteral(R"(<title>[\s\S]+?</title>)") },
        { QStringLiteral(R"(<script[\s\S]+?</script>)") },
        { QStringLiteral(R"(<noscript>[\s\S]+?</noscript>)") },
        { QStringLiteral(R"(<style[\s\S]+?</style>)") },
        // A heading is no sentence, and gluing it to the next one would make a wrong one.
        { QStringLiteral(R"(<h([1-6])(\s[^>]*)?>[\s\S]*?</h\1\s*>)") },
        { QStringLiteral(R"(\s?class=\w+)") },
        { QStringLiteral(R"(\s+style='[^']+')") },
        // Tags within a line of text: their words belong to the sentence around them.
        { QStringLiteral(R"(</?(a|abbr|acronym|b|bdi|bdo|big|cite|code|data|del|dfn|em|font|i|ins|kbd|mark|nobr|q|s|)"
                         R"(samp|small|span|strike|strong|sub|sup|time|tt|u|var|wbr)(\s[^>]*)?/?>)"),
            true },
        // Every tag, known or not: the empty alternative "/?<?" lets any "<...>" match.
        { QStringLiteral(
            R"(<(meta|link|/?o:|/?<?|/?style|/?div|/?p|/?nobr|/?big|/?center|/?!DOCTYPE|/?a|/?abbr|/?acronym|/?address|/?applet|/?area|/?base|/?basefont|/?bdo|/?blockquote|/?br|/?button|/?caption|/?cite|/?code|/?col|/?colgroup|/?del|/?dfn|/?fieldset|/?frame|/?frameset|/?iframe|/?ins|/?legend|/?link|/?map|/?meta|/?noframes|/?object|/?optgroup|/?option|/?param|/?pre|/?q|/?s|/?samp|/?select|/?small|/?strike|/?sub|/?tbody|/?tfoot|/?th|/?thead|/?tt|/?var|/?em|/?embed|/?hr|/?marquee|/?menu|/?option|/?small|/?th|/?tt|/?u|/?st\d|/?head|/?dl|/?dt|/?i|/?dd|/?!--|/?h1|/?h2|/?h3|/?h4|/?h5|/?h6|/?strong|/?html|body|/?body|/?p|/?a|/?font|/?b|/?li|/?ul|/?script|/?br|/?ol|/?table|/?input|/?label|/?img|/?textarea|/?tr|/?td|/?form|/?span|!\[)[^>]*?>)") },
        { QStringLiteral(R"((<[^>]+>)+&nbsp;(</\w+>)+)") },
        { QStringLiteral(R"(\s+v:\w+="[^"]+")") },
        { QStringLiteral(R"((\n\r){2,})") },
    };

    // Where a block of the page (a paragraph, list item, table cell, heading) ended: no
    // sentence runs on over it.
    constexpr QChar BlockEnd = QChar(0x2029);

    struct Replacement {
        QString from;
        QString to;
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    };

    // Applied in order; "&nbsp;" alone is matched in its exact case.
    const Replacement Entities[] = {
        { QStringLiteral("\u201C"), QStringLiteral("&ldquo;") },
        { QStringLiteral("\u201D"), QStringLiteral("&rdquo;") },
        { QStringLiteral("\u2013"), QStringLiteral("&mdash;") },
        { QStringLiteral("&quot;"), QStringLiteral("\"") },
        { QStringLiteral("&amp;"), QStringLiteral("&") },
        { QStringLiteral("&lt;"), QStringLiteral("<") },
        { QStringLiteral("&gt;"), QStringLiteral(">") },
        { QStringLiteral("&brvbar;"), QStringLiteral("|") },
        { QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseSensitive },
        { QStringLiteral("&copy;"), QStringLiteral("\u00A9") },
        { QStringLiteral("&laquo;"), QStringLiteral("\u00AB") },
        { QStringLiteral("&not;"), QStringLiteral("\u00AC") },
        { QStringLiteral("&reg;"), QStringLiteral("\u00AE") },
        { QStringLiteral("&raquo;"), QStringLiteral("\u00BB") },
        { QStringLiteral("&#8211;"), QStringLiteral("\u2013") },
        { QStringLiteral("&#8212;"), QStringLiteral("\u2014") },
        { QStringLiteral("&#8216;"), QStringLiteral("\u2018") },
        { QStringLiteral("&#8217;"), QStringLiteral("\u2019") },
        { QStringLiteral("&#8218;"), QStringLiteral("\u201A") },
        { QStringLiteral("&#8220;"), QStringLiteral("\u201C") },
        { QStringLiteral("&#8221;"), QStringLiteral("\u201D") },
        { QStringLiteral("&#8222;"), QStringLiteral("\u201E") },
        { QStringLiteral("&#8224;"), QStringLiteral("\u2020") },
        { QStringLiteral("&#8226;"), QStringLiteral("\u2022") },
        { QStringLiteral("&#8230;"), QStringLiteral("\u2026") },
        { QStringLiteral("&#8240;"), QStringLiteral("\u2030") },
        { QStringLiteral("&#8364;"), QStringLiteral("\u20AC") },
        { QStringLiteral("&#8482;"), QStringLiteral("\u2122") },
        { QStringLiteral("\u00E2\u20AC\u2122"), QStringLiteral("'") }, // a UTF-8 right quote read as 1252
        // Typographic quotes, apostrophes and dashes read as their plain forms, so the character
        // rules after this keep the sentences that hold them.
        { QStringLiteral("&ldquo;"), QStringLiteral("\"") },
        { QStringLiteral("&rdquo;"), QStringLiteral("\"") },
        { QStringLiteral("&lsquo;"), QStringLiteral("'") },
        { QStringLiteral("&rsquo;"), QStringLiteral("'") },
        { QStringLiteral("&apos;"), QStringLiteral("'") },
        { QStringLiteral("&#39;"), QStringLiteral("'") },
        { QStringLiteral("&mdash;"), QStringLiteral("-") },
        { QStringLiteral("&ndash;"), QStringLiteral("-") },
        { QStringLiteral("&hellip;"), QStringLiteral("...") },
        { QStringLiteral("\u2018"), QStringLiteral("'") },
        { QStringLiteral("\u2019"), QStringLiteral("'") },
        { QStringLiteral("\u201A"), QStringLiteral("'") },
        { QStringLiteral("\u201C"), QStringLiteral("\"") },
        { QStringLiteral("\u201D"), QStringLiteral("\"") },
        { QStringLiteral("\u201E"), QStringLiteral("\"") },
        { QStringLiteral("\u2013"), QStringLiteral("-") },
        { QStringLiteral("\u2014"), QStringLiteral("-") },
        { QStringLiteral("\u2026"), QStringLiteral("...") },
        { QStringLiteral("\u00A0"), QStringLiteral(" ") },
    };

    // Digits, "{|}~" and everything above 127 (including what the code page cannot hold).
    bool isFilteredChar(QChar c)
    {
        const int code = Windows1252::codeOf(c);
        return (code >= 48 && code <= 57) || code >= 123 || code < 0;
    }

    // A sentence ends with a full stop, a question or an exclamation mark, maybe closed by a
    // quote or a bracket: a block's text without one (a menu entry, a caption, "as follows:")
    // is no sentence.
    bool cutMidSentence(QStringView piece)
    {
        piece = piece.trimmed();
        if (!piece.isEmpty() && QStringView(u"\"')").contains(piece.back()))
            piece.chop(1);
        return !piece.isEmpty() && !QStringView(u".!?").contains(piece.back());
    }

    bool isCapitalAToZ(QChar c)
    {
        return c.unicode() >= u'A' && c.unicode() <= u'Z';
    }

    QString removeEverywhere(const QString& text, const QString& pattern)
    {
        return RegExp(pattern, true, true).replace(text, QString());
    }

    // The text after "<name> content=" up to the closing quote (the page's end when none).
    QString metaContent(const QString& page, const QString& name)
    {
        const QString key = name + QStringLiteral("\" content=");
        const qsizetype found = page.indexOf(key, 0, Qt::CaseInsensitive);
        if (found < 0)
            return QString();
        const qsizetype start = found + key.size() + 1; // past the opening quote
        if (start >= page.size())
            return QString();
        qsizetype end = page.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            end = page.size();
        return page.mid(start, end - start);
    }

    QString collapseSpaceRuns(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            if (c == u' ' && out.endsWith(u' '))
                continue;
            out += c;
        }
        return out;
    }

    // ". ." becomes "." until none is left: a run of full stops apart by single blanks is one stop.
    QString collapseStopRuns(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            out += c;
            if (out.endsWith(QStringLiteral(". .")))
                out.chop(2);
        }
        return out;
    }

} // namespace

QString trimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString ExtractPageText(const QString& page)
{
    const QString keywords = metaContent(page, QStringLiteral("Keywords"));
    // The page's title is no sentence: only the description, a sentence of its own, comes
    // before the body.
    QString description = trimSpaces(metaContent(page, QStringLiteral("Description")));
    if (cutMidSentence(description))
        description += QLatin1Char('.');
    QString text = description + BreakMarker + GetBodyText(page);
    text = RemoveControlChars(trimSpaces(DecodeEntities(ReplaceMarkup(text))));
    text.replace(BreakMarker, BlockEnd);
    text = collapseSpaceRuns(text);
    text = FilterSentencePieces(SplitSentences(text));
    text = removeEverywhere(text, QStringLiteral(R"(\&(\w)+\;)"));
    text = removeEverywhere(text, QStringLiteral(R"((\&+\#(\w)+\;))"));
    text = collapseStopRuns(text);
    return keywords + KeywordDivider + FilterSentenceLength(text);
}

QString GetBodyText(const QString& html)
{
    const QList<RegExp::Match> start = RegExp(QStringLiteral(R"(<body[^\>]*>)"), true, false).execute(html);
    if (start.isEmpty())
        return QString();
    const qsizetype s = start.first().firstIndex + start.first().length;
    qsizetype e = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    if (e <= s)
        e = html.size();
    return trimSpaces(html.mid(s, e - s));
}

QString ReplaceMarkup(const QString& text)
{
    QString result = text;
    for (const Markup& markup : MarkupPatterns)
        result = RegExp(markup.pattern, true, true).replace(result, markup.inlineTag ? QString() : BreakMarker);
    return result;
}

QString DecodeEntities(const QString& text)
{
    QString result = text;
    for (const Replacement& r : Entities)
        result.replace(r.from, r.to, r.cs);
    return result;
}

QString RemoveControlChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    auto isLineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 32) {
            result += c;
            continue;
        }
        // A line break of the page's source between two words parts them.
        qsizetype next = i;
        while (next < text.size() && isLineBreak(text.at(next)))
            ++next;
        if (next > i && i > 0 && next < text.size() && text.at(i - 1).isLetterOrNumber()
            && text.at(next).isLetterOrNumber()) {
            result += u' ';
            i = next - 1;
        }
    }
    return result;
}

QString SplitSentences(const QString& text)
{
    const qsizetype n = text.size();
    QString result(SentenceSeparator);
    qsizetype i = 0;
    qsizetype start = -1; // no candidate
    bool atEnd = false;
    while (i < n) {
        if (start < 0)
            start = i;
        while (text[i] != u'.' && text[i] != BlockEnd) {
            ++i;
            if (i >= n - 1) { // the last character is not tested
                atEnd = true;
                break;
            }
        }
        if (text[i] == BlockEnd) {
            // The block's text is a piece of its own, whatever its length.
            const QString piece = trimSpaces(text.mid(start, i - start));
            if (!piece.isEmpty()) {
                result += piece;
                result += SentenceSeparator;
            }
            start = -1;
            ++i;
            while (i < n && text[i] == u' ') // the next piece starts at its first word, as after a full stop
                ++i;
            continue;
        }
        const qsizetype end = qMin(i, n - 1);
        // A rejected candidate keeps its start and grows to the next full stop; only its
        // bounds are kept, so growing it copies nothing.
        if (IsSentenceEnd(start, end - start + 1, text, atEnd)) {
            result += QStringView(text).sliced(start, end - start + 1);
            result += SentenceSeparator;
            start = -1;
            ++i; // the blank after the full stop
        }
        ++i;
    }
    return result;
}

bool IsSentenceEnd(qsizetype candidateStart, qsizetype candidateLength, const QString& text, bool atEnd)
{
    const qsizetype next = candidateStart + candidateLength;
    const bool hasNext = !atEnd && next < text.size();
    if (!hasNext || text[next] != u' ')
        return !hasNext;
    const qsizetype after = next + 1;
    if (after >= text.size())
        return false;
    return isCapitalAToZ(text[after]) && candidateLength >= 26 && candidateLength <= 499;
}

QString FilterSentencePieces(const QString& pieces)
{
    QString result;
    result.reserve(pieces.size() + pieces.size() / 8);
    const qsizetype n = pieces.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype separator = pieces.indexOf(SentenceSeparator, pos);
        const qsizetype contentEnd = separator < 0 ? n : separator;
        const qsizetype end = separator < 0 ? n : separator + 1;
        const QStringView content = QStringView(pieces).sliced(pos, contentEnd - pos);
        if (std::none_of(content.begin(), content.end(), isFilteredChar) && !cutMidSentence(content)) {
            result += QStringView(pieces).sliced(pos, end - pos);
            result += CrLf;
        }
        pos = end;
    }
    return result;
}

QString FilterSentenceLength(const QString& pieces)
{
    QString result;
    // The first piece starts after the leading "¶"; later ones start at their own "¶"; the
    // text's very last character belongs to no piece.
    const qsizetype last = pieces.size() - 1;
    qsizetype start = 1;
    auto keep = [&](qsizetype end) {
        const qsizetype d = end - start - 1;
        if (d > 45 && d < 500)
            result += QStringView(pieces).sliced(start, end - start);
    };
    for (qsizetype mark = pieces.indexOf(SentenceSeparator, start); mark >= 0 && mark < last;
         mark = pieces.indexOf(SentenceSeparator, mark + 1)) {
        keep(mark);
        start = mark;
    }
    if (start < last)
        keep(last);
    return result;
}

QString CleanSearchKeyword(const QString& keyword)
{
    QString result = keyword;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        result.replace(c, u' ');
    return result;
}

QString CheckSpaces(const QString& text)
{
    return RegExp(QStringLiteral("^[ ]*$"), false, false).test(text) ? QString() : text;
}

} // namespace PageText

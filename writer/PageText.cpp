#include "writer/PageText.h"

#include "platform/RegExp.h"
#include "platform/Windows1252.h"
#include "writer/PageBoilerplate.h"

#include <algorithm>

namespace PageText {

namespace {

    const QString CrLf = QStringLiteral("\r\n");

    // Markup, in the order it is removed. Each match is replaced where it stands, in one pass per
    // pattern, so the cost grows with the page and not with the page times its tags. What is
    // not said otherwise becomes a block boundary (BreakMarker).
    struct Markup {
        Markup(const QString& pattern, bool withoutTrace = false)
            : expression(pattern, true, true)
            , withoutTrace(withoutTrace)
        {
        }
        RegExp expression; // compiled at its first use, then kept
        bool withoutTrace; // removed without a trace: the text around it runs on
    };
    QString inlineTagNames()
    {
        QStringList names;
        for (const QLatin1StringView name : PageBoilerplate::InlineTags())
            names.append(name);
        return names.join(u'|');
    }

    // What a reader never sees, removed first: what it holds looks like markup but is none.
    const Markup HiddenContent[] = {
        { QStringLiteral(R"(<!--[\s\S]+?-->)") },
        { QStringLiteral(R"(<title>[\s\S]+?</title>)") },
        { QStringLiteral(R"(<script[\s\S]+?</script>)") },
        { QStringLiteral(R"(<noscript>[\s\S]+?</noscript>)") },
        { QStringLiteral(R"(<style[\s\S]+?</style>)") },
    };
    // Then the page's boilerplate goes (PageBoilerplate), then the tags of what is left.
    const Markup MarkupPatterns[] = {
        // A heading is no sentence, and gluing it to the next one would make a wrong one.
        { QStringLiteral(R"(<h([1-6])(\s[^>]*)?>[\s\S]*?</h\1\s*>)") },
        { QStringLiteral(R"(\s?class=\w+)") },
        { QStringLiteral(R"(\s+style='[^']+')") },
        // Footnote marks after a sentence's stop or a closing quote ("winter.<sup>[1]</sup> The"):
        // no words of either sentence, and their digits would join the two and drop both. A
        // superscript after a word, "m<sup>2</sup>", is part of its sentence.
        { QStringLiteral(R"((?<=[.!?"')\]\x{2026}\x{2019}\x{201D}])(<sup(\s[^>]*)?>\s*(<a(\s[^>]*)?>\s*)?)"
                         R"(\[?[0-9a-z*\x{2020}\x{2021}]{1,3}\]?\s*(</a\s*>\s*)?</sup\s*>)+)"),
            true },
        // Tags within a line of text: their words belong to the sentence around them.
        { QStringLiteral(R"(</?()") + inlineTagNames() + QStringLiteral(R"()(\s[^>]*)?/?>)"), true },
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

    // The entities the pages use, by name between "&" and ";", with what they read as.
    // Typographic quotes, apostrophes and dashes read as their plain forms, so the character
    // rules after the decoding keep the sentences that hold them.
    struct Entity {
        QStringView name;
        QStringView text;
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    };
    constexpr Entity Entities[] = {
        { u"quot", u"\"" },
        { u"amp", u"&" },
        { u"lt", u"<" },
        { u"gt", u">" },
        { u"brvbar", u"|" },
        { u"nbsp", u" ", Qt::CaseSensitive },
        { u"copy", u"\u00A9" },
        { u"laquo", u"\u00AB" },
        { u"not", u"\u00AC" },
        { u"reg", u"\u00AE" },
        { u"raquo", u"\u00BB" },
        { u"#8211", u"-" },
        { u"#8212", u"-" },
        { u"#8216", u"'" },
        { u"#8217", u"'" },
        { u"#8218", u"'" },
        { u"#8220", u"\"" },
        { u"#8221", u"\"" },
        { u"#8222", u"\"" },
        { u"#8224", u"\u2020" },
        { u"#8226", u"\u2022" },
        { u"#8230", u"..." },
        { u"#8240", u"\u2030" },
        { u"#8364", u"\u20AC" },
        { u"#8482", u"\u2122" },
        { u"ldquo", u"\"" },
        { u"rdquo", u"\"" },
        { u"lsquo", u"'" },
        { u"rsquo", u"'" },
        { u"apos", u"'" },
        { u"#39", u"'" },
        { u"mdash", u"-" },
        { u"ndash", u"-" },
        { u"hellip", u"..." },
    };
    constexpr qsizetype LongestEntityName = 6;

    // The entity whose name starts at text[nameStart] and ends at the next ";", or none. An
    // "&" that "&amp;" decoded is read once more, with the entities after "amp" in the table:
    // "&amp;lt;" reads as "<", "&amp;quot;" as "&quot;".
    const Entity* entityNamedAt(QStringView text, qsizetype nameStart, bool afterAmp)
    {
        const qsizetype end = text.indexOf(u';', nameStart);
        if (end < 0 || end - nameStart > LongestEntityName)
            return nullptr;
        const QStringView name = text.sliced(nameStart, end - nameStart);
        for (const Entity& entity : Entities) {
            if (afterAmp && (entity.name == u"quot" || entity.name == u"amp"))
                continue;
            if (name.compare(entity.name, entity.cs) == 0)
                return &entity;
        }
        return nullptr;
    }

    // What a typographic character reads as; empty for every other character.
    QStringView plainFormOf(QChar c)
    {
        switch (c.unicode()) {
        case 0x2018:
        case 0x2019:
        case 0x201A:
            return u"'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return u"\"";
        case 0x2013:
        case 0x2014:
            return u"-";
        case 0x2026:
            return u"...";
        case 0x00A0:
            return u" ";
        default:
            return {};
        }
    }

    // A right single quote in UTF-8 read as Windows-1252: "\u00E2\u20AC\u2122".
    bool isMisreadApostrophe(QStringView text, qsizetype at)
    {
        return at + 2 < text.size() && text[at].toLower() == QChar(0x00E2) && text[at + 1] == QChar(0x20AC)
            && text[at + 2] == QChar(0x2122);
    }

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

    // Entities that the table does not know, removed after the cutting.
    const RegExp NamedEntity(QStringLiteral(R"(\&(\w)+\;)"), true, true);
    const RegExp NumberedEntity(QStringLiteral(R"((\&+\#(\w)+\;))"), true, true);
    const RegExp BodyStart(QStringLiteral(R"(<body[^\>]*>)"), true, false);
    const RegExp BlanksOnly(QStringLiteral("^[ ]*$"), false, false);

    template <std::size_t N> QString replaceAll(const QString& text, const Markup (&patterns)[N])
    {
        QString result = text;
        for (const Markup& markup : patterns)
            result = markup.expression.replace(result, markup.withoutTrace ? QString() : BreakMarker);
        return result;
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
    text = NamedEntity.replace(text, QString());
    text = NumberedEntity.replace(text, QString());
    text = collapseStopRuns(text);
    return keywords + KeywordDivider + FilterSentenceLength(text);
}

QString GetBodyText(const QString& html)
{
    const QList<RegExp::Match> start = BodyStart.execute(html);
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
    const QString shown = PageBoilerplate::RemoveBoilerplate(replaceAll(text, HiddenContent), BreakMarker);
    return replaceAll(shown, MarkupPatterns);
}

// One pass over the text with the table: a page with many tags and entities costs no more
// than its length.
QString DecodeEntities(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const QChar c = view[i];
        const Entity* entity = c == u'&' ? entityNamedAt(view, i + 1, false) : nullptr;
        if (entity) {
            i += entity->name.size() + 2;
            const Entity* again = entity->name == u"amp" ? entityNamedAt(view, i, true) : nullptr;
            if (again) {
                result += again->text;
                i += again->name.size() + 1;
            } else {
                result += entity->text;
            }
        } else if (isMisreadApostrophe(view, i)) {
            result += u'\'';
            i += 3;
        } else if (const QStringView plain = plainFormOf(c); !plain.isEmpty()) {
            result += plain;
            ++i;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

QString RemoveControlChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 32)
            result += c;
        else if ((c == u'\r' || c == u'\n' || c == u'\t') && !result.endsWith(u' '))
            // The page's source breaks its lines and indents anywhere, after a full stop or a
            // comma too: a browser shows one blank there, and so do we.
            result += u' ';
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
        if (i < n && text[i] == BlockEnd) {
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
    return BlanksOnly.test(text) ? QString() : text;
}

} // namespace PageText

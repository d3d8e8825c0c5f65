#include "writer/PageBoilerplate.h"

#include <QList>

#include <algorithm>

namespace PageBoilerplate {

namespace {

    struct Tag {
        QStringView name; // as written
        QStringView attributes; // between the name and the ">"
        bool isEnd = false;
        bool selfClosing = false;
        qsizetype end = -1; // just past its ">"; -1 when no tag starts there
    };

    bool isAsciiLetter(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }

    bool isAsciiLetterOrDigit(QChar c)
    {
        return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
    }

    // The tag that starts at html[at], a "<"; its `end` is -1 when the "<" starts none.
    Tag tagAt(QStringView html, qsizetype at)
    {
        Tag tag;
        qsizetype i = at + 1;
        if (i < html.size() && html[i] == u'/') {
            tag.isEnd = true;
            ++i;
        }
        const qsizetype nameStart = i;
        if (i >= html.size() || !isAsciiLetter(html[i]))
            return tag;
        while (i < html.size() && isAsciiLetterOrDigit(html[i]))
            ++i;
        const qsizetype close = html.indexOf(u'>', i);
        if (close < 0)
            return tag;
        tag.name = html.sliced(nameStart, i - nameStart);
        tag.attributes = html.sliced(i, close - i);
        tag.selfClosing = close > i && html[close - 1] == u'/';
        tag.end = close + 1;
        return tag;
    }

    void skipBlanks(QStringView text, qsizetype& i)
    {
        while (i < text.size() && text[i].isSpace())
            ++i;
    }

    // The value of the attribute `name` (quoted or not), empty when the tag has none.
    QStringView attributeValue(QStringView attributes, QLatin1StringView name)
    {
        const qsizetype n = attributes.size();
        qsizetype i = 0;
        while (i < n) {
            while (i < n && (attributes[i].isSpace() || attributes[i] == u'/'))
                ++i;
            const qsizetype nameStart = i;
            while (i < n && !attributes[i].isSpace() && attributes[i] != u'=' && attributes[i] != u'/')
                ++i;
            const QStringView attribute = attributes.sliced(nameStart, i - nameStart);
            skipBlanks(attributes, i);
            QStringView value;
            if (i < n && attributes[i] == u'=') {
                ++i;
                skipBlanks(attributes, i);
                const QChar quote = i < n ? attributes[i] : QChar();
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = attributes.indexOf(quote, i + 1);
                    const qsizetype valueEnd = close < 0 ? n : close;
                    value = attributes.sliced(i + 1, valueEnd - i - 1);
                    i = close < 0 ? n : close + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < n && !attributes[i].isSpace())
                        ++i;
                    value = attributes.sliced(valueStart, i - valueStart);
                }
            }
            if (attribute.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    // An id or class names a box of its own when one of its words (runs of letters) is one of
    // these or begins with one: "cookie-notice", "newsletter_signup", "commentform", "sharedaddy".
    // Pages older than the footer and aside elements name their footer and side bar so.
    bool namesABox(QStringView value)
    {
        static const QLatin1StringView beginnings[] = { QLatin1StringView("footer"), QLatin1StringView("sidebar"),
            QLatin1StringView("cookie"), QLatin1StringView("consent"), QLatin1StringView("gdpr"),
            QLatin1StringView("newsletter"), QLatin1StringView("subscribe"), QLatin1StringView("comment"),
            QLatin1StringView("sharing"), QLatin1StringView("sharedaddy"), QLatin1StringView("sharethis"),
            QLatin1StringView("addtoany"), QLatin1StringView("disqus") };
        static const QLatin1StringView words[] = { QLatin1StringView("share"), QLatin1StringView("shares") };
        for (qsizetype i = 0; i < value.size();) {
            if (!isAsciiLetter(value[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < value.size() && isAsciiLetter(value[i]))
                ++i;
            const QStringView word = value.sliced(start, i - start);
            for (const QLatin1StringView beginning : beginnings) {
                if (word.startsWith(beginning, Qt::CaseInsensitive))
                    return true;
            }
            for (const QLatin1StringView box : words) {
                if (word.compare(box, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    }

    bool isForm(const Tag& tag)
    {
        return tag.name.compare(QLatin1StringView("form"), Qt::CaseInsensitive) == 0;
    }

    bool isBoilerplate(const Tag& tag)
    {
        for (const char* name : { "footer", "aside", "form", "nav" }) {
            if (tag.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return true;
        }
        return namesABox(attributeValue(tag.attributes, QLatin1StringView("id")))
            || namesABox(attributeValue(tag.attributes, QLatin1StringView("class")));
    }

    // Just past the end tag that closes the element `open` starts, or -1 when none does.
    qsizetype endOfElement(QStringView html, const Tag& open)
    {
        int depth = 1;
        for (qsizetype at = html.indexOf(u'<', open.end); at >= 0; at = html.indexOf(u'<', at + 1)) {
            const Tag tag = tagAt(html, at);
            if (tag.end < 0 || tag.selfClosing || tag.name.compare(open.name, Qt::CaseInsensitive) != 0)
                continue;
            depth += tag.isEnd ? -1 : 1;
            if (depth == 0)
                return tag.end;
        }
        return -1;
    }

} // namespace

QString RemoveBoilerplate(const QString& html, const QString& marker)
{
    const QStringView page(html);
    QString result;
    qsizetype copied = 0;
    // Names whose element was left open: later ones would be looked for to the page's end too.
    QList<QStringView> unclosed;
    for (qsizetype at = page.indexOf(u'<'); at >= 0; at = page.indexOf(u'<', at + 1)) {
        const Tag tag = tagAt(page, at);
        if (tag.end < 0 || tag.isEnd || tag.selfClosing || !isBoilerplate(tag))
            continue;
        const bool knownUnclosed = std::any_of(unclosed.cbegin(), unclosed.cend(),
            [&tag](QStringView name) { return name.compare(tag.name, Qt::CaseInsensitive) == 0; });
        const qsizetype end = knownUnclosed ? -1 : endOfElement(page, tag);
        if (end < 0) {
            if (!knownUnclosed)
                unclosed.append(tag.name);
            continue;
        }
        // Some sites put their whole page in one form: that one is the page, not a box in it.
        if (isForm(tag) && 2 * (end - at) >= page.size())
            continue;
        result += page.sliced(copied, at - copied);
        result += marker;
        copied = end;
        at = end - 1;
    }
    if (copied == 0)
        return html;
    result += page.sliced(copied);
    return result;
}

} // namespace PageBoilerplate

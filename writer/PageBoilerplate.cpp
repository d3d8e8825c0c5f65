#include "writer/PageBoilerplate.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace PageBoilerplate {

namespace {

    struct Tag {
        QStringView name; // as written
        QStringView attributes; // between the name and the ">"
        bool isEnd = false;
        bool selfClosing = false;
        qsizetype end = -1; // just past its ">"; -1 when no tag starts there
    };

    bool isAsciiUpper(QChar c)
    {
        return c >= u'A' && c <= u'Z';
    }

    bool isAsciiLower(QChar c)
    {
        return c >= u'a' && c <= u'z';
    }

    bool isAsciiLetter(QChar c)
    {
        return isAsciiLower(c) || isAsciiUpper(c);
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

    // Where the part of a name that starts at name[start] ends. Parts are runs of letters, also
    // cut where a small letter meets a capital and before the last capital of a run that goes
    // on in small letters: "CybotCookiebotDialog" is Cybot, Cookiebot, Dialog; "GDPRBox" is
    // GDPR, Box.
    qsizetype endOfPart(QStringView name, qsizetype start)
    {
        qsizetype i = start + 1;
        while (i < name.size() && isAsciiLetter(name[i])) {
            const bool smallToCapital = isAsciiLower(name[i - 1]) && isAsciiUpper(name[i]);
            const bool capitalsToWord = isAsciiUpper(name[i - 1]) && isAsciiUpper(name[i]) && i + 1 < name.size()
                && isAsciiLower(name[i + 1]);
            if (smallToCapital || capitalsToWord)
                break;
            ++i;
        }
        return i;
    }

    bool isWordOrItsPlural(QStringView part, QLatin1StringView word)
    {
        return part.startsWith(word, Qt::CaseInsensitive)
            && (part.size() == word.size() || (part.size() == word.size() + 1 && part.back().toLower() == u's'));
    }

    bool namesABoxPart(QStringView part)
    {
        // Whole parts only, so "comment-list" and "site-footer" name boxes and "commentary-body"
        // or "subscriber-content" do not. Pages older than the footer and aside elements name
        // their footer and side bar so; the consent services name their banners after themselves.
        static const QLatin1StringView words[] = { QLatin1StringView("footer"), QLatin1StringView("sidebar"),
            QLatin1StringView("gdpr"), QLatin1StringView("newsletter"), QLatin1StringView("subscribe"),
            QLatin1StringView("comment"), QLatin1StringView("commentlist"), QLatin1StringView("commentform"),
            QLatin1StringView("share"), QLatin1StringView("sharing"), QLatin1StringView("sharedaddy"),
            QLatin1StringView("sharethis"), QLatin1StringView("addtoany"), QLatin1StringView("disqus"),
            QLatin1StringView("cookiebot"), QLatin1StringView("onetrust"), QLatin1StringView("optanon"),
            QLatin1StringView("borlabs"), QLatin1StringView("didomi"), QLatin1StringView("usercentrics"),
            QLatin1StringView("iubenda"), QLatin1StringView("osano"), QLatin1StringView("termly") };
        for (const QLatin1StringView word : words) {
            if (isWordOrItsPlural(part, word))
                return true;
        }
        return false;
    }

    // What a part of a name says of a consent banner.
    enum ConsentWord { NoConsentWord = 0, Cookie = 1, Consent = 2, Window = 4 };

    // "cookie", "consent", a word for a window on the page ("banner", "popups"), or, joined in one
    // part, "cookie" or "consent" and another of these: "cookiebanner", "cookiesbar",
    // "cookieconsent". A part that only begins with "cookie" ("cookiecutter") says nothing.
    int consentWordsOf(QStringView part, bool joined = true)
    {
        static const QLatin1StringView windows[]
            = { QLatin1StringView("banner"), QLatin1StringView("notice"), QLatin1StringView("bar"),
                  QLatin1StringView("popup"), QLatin1StringView("dialog"), QLatin1StringView("modal") };
        for (const QLatin1StringView window : windows) {
            if (isWordOrItsPlural(part, window))
                return Window;
        }
        const std::pair<QLatin1StringView, ConsentWord> subjects[]
            = { { QLatin1StringView("cookie"), Cookie }, { QLatin1StringView("consent"), Consent } };
        for (const auto& [subject, word] : subjects) {
            if (isWordOrItsPlural(part, subject))
                return word;
            if (!joined)
                continue;
            for (const qsizetype length : { subject.size(), subject.size() + 1 }) {
                if (length >= part.size() || !isWordOrItsPlural(part.first(length), subject))
                    continue;
                if (const int rest = consentWordsOf(part.sliced(length), false); rest != NoConsentWord)
                    return word | rest;
            }
        }
        return NoConsentWord;
    }

    // A name of a consent banner joins "cookie" or "consent" with a word for a window, or the
    // two of them: "cookie-notice", "cookie-law-info-bar", "cookieConsent". "cookie-recipe" and
    // "cookies" name what a page is about.
    bool namesAConsentBanner(int words)
    {
        const bool cookieOrConsent = (words & (Cookie | Consent)) != 0;
        const bool cookieAndConsent = (words & Cookie) != 0 && (words & Consent) != 0;
        return cookieOrConsent && ((words & Window) != 0 || cookieAndConsent);
    }

    // The parts after one of these say what the element holds, lacks or is filed under, not
    // what it is: "has-sidebar", "layout--with-comments", "no-sidebar", "category-cookies".
    bool isQualifier(QStringView part)
    {
        for (const char* qualifier : { "has", "with", "without", "no", "category", "tag" }) {
            if (part.compare(QLatin1StringView(qualifier), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // One name of an id or class (a class holds several, between blanks) names a box of its own
    // when one of its parts does, or its parts together name a consent banner, before any
    // qualifier.
    bool nameNamesABox(QStringView name)
    {
        int consentWords = NoConsentWord;
        for (qsizetype i = 0; i < name.size();) {
            if (!isAsciiLetter(name[i])) {
                ++i;
                continue;
            }
            const qsizetype end = endOfPart(name, i);
            const QStringView part = name.sliced(i, end - i);
            if (isQualifier(part))
                return false;
            consentWords |= consentWordsOf(part);
            if (namesABoxPart(part) || namesAConsentBanner(consentWords))
                return true;
            i = end;
        }
        return false;
    }

    bool namesABox(QStringView value)
    {
        for (qsizetype i = 0; i < value.size();) {
            skipBlanks(value, i);
            const qsizetype start = i;
            while (i < value.size() && !value[i].isSpace())
                ++i;
            if (i > start && nameNamesABox(value.sliced(start, i - start)))
                return true;
        }
        return false;
    }

    bool isNamed(const Tag& tag, const char* name)
    {
        return tag.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    }

    QStringView roleOf(const Tag& tag)
    {
        return attributeValue(tag.attributes, QLatin1StringView("role"));
    }

    bool isBoilerplate(const Tag& tag)
    {
        for (const char* name : { "footer", "aside", "form", "nav" }) {
            if (isNamed(tag, name))
                return true;
        }
        // The roles a footer, an aside and a nav element have.
        const QStringView role = roleOf(tag);
        for (const char* landmark : { "contentinfo", "complementary", "navigation" }) {
            if (role.compare(QLatin1StringView(landmark), Qt::CaseInsensitive) == 0)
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

    // Whether `element` (what lies between a start tag and its end tag) holds the page's main
    // content: the main element, or an element in the main role.
    bool holdsTheMainContent(QStringView element)
    {
        for (qsizetype at = element.indexOf(u'<'); at >= 0; at = element.indexOf(u'<', at + 1)) {
            const Tag tag = tagAt(element, at);
            if (tag.end < 0 || tag.isEnd)
                continue;
            if (isNamed(tag, "main") || roleOf(tag).compare(QLatin1StringView("main"), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // How much text a reader sees in `html`: its characters outside tags, blanks left out.
    qsizetype textSize(QStringView html)
    {
        qsizetype size = 0;
        for (qsizetype i = 0; i < html.size(); ++i) {
            if (html[i] == u'<') {
                if (const Tag tag = tagAt(html, i); tag.end > 0) {
                    i = tag.end - 1;
                    continue;
                }
            }
            if (!html[i].isSpace())
                ++size;
        }
        return size;
    }

    // Calls `visit(start tag, at, end)` for each box of `html` in turn: an element that
    // isBoilerplate names, html[at] up to html[end]. `visit` returns true to go on
    // after the box, false to go on inside it. An element that is never closed is no box.
    template <typename Visit> void forEachBox(QStringView html, Visit visit)
    {
        // Names whose element was left open: later ones would be looked for to the page's end too.
        QList<QStringView> unclosed;
        for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
            const Tag tag = tagAt(html, at);
            if (tag.end < 0 || tag.isEnd || tag.selfClosing || !isBoilerplate(tag))
                continue;
            const bool knownUnclosed = std::any_of(unclosed.cbegin(), unclosed.cend(),
                [&tag](QStringView name) { return name.compare(tag.name, Qt::CaseInsensitive) == 0; });
            const qsizetype end = knownUnclosed ? -1 : endOfElement(html, tag);
            if (end < 0) {
                if (!knownUnclosed)
                    unclosed.append(tag.name);
                continue;
            }
            if (visit(tag, at, end))
                at = end - 1;
        }
    }

    // Whether a box holds the page's article text, whatever its name: what it holds, the boxes in
    // it left out, is more than all the rest of the page ("content-sidebar-wrap" around a story
    // and its side bar, a form around the whole page). `element` is what lies between its start
    // tag and its end tag; `pageText` is the page's textSize.
    bool holdsTheArticleText(QStringView element, qsizetype pageText)
    {
        const qsizetype held = textSize(element);
        qsizetype own = held;
        forEachBox(element, [&](const Tag&, qsizetype at, qsizetype end) {
            own -= textSize(element.sliced(at, end - at));
            return true;
        });
        return own > pageText - held;
    }

} // namespace

QString RemoveBoilerplate(const QString& html, const QString& marker)
{
    const QStringView page(html);
    const qsizetype pageText = textSize(page);
    QString result;
    qsizetype copied = 0;
    forEachBox(page, [&](const Tag& open, qsizetype at, qsizetype end) {
        // The page's frame stays, and the boxes in it are looked at in turn.
        const QStringView element = page.sliced(open.end, end - open.end);
        if (holdsTheMainContent(element) || holdsTheArticleText(element, pageText))
            return false;
        result += page.sliced(copied, at - copied);
        result += marker;
        copied = end;
        return true;
    });
    if (copied == 0)
        return html;
    result += page.sliced(copied);
    return result;
}

} // namespace PageBoilerplate

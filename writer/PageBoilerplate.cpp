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

    // What a whole part of a name says of a box: a place in the page's layout, or what the box
    // itself is.
    enum class BoxWord { None, Place, Box };

    BoxWord boxWordOf(QStringView part)
    {
        // Whole parts only, so "comment-list" and "site-footer" name boxes and "commentary-body"
        // or "subscriber-content" do not. Pages older than the footer and aside elements name
        // their footer and side bar so; the consent services name their banners after themselves.
        for (const char* place : { "footer", "sidebar" }) {
            if (isWordOrItsPlural(part, QLatin1StringView(place)))
                return BoxWord::Place;
        }
        static const QLatin1StringView words[]
            = { QLatin1StringView("gdpr"), QLatin1StringView("newsletter"), QLatin1StringView("subscribe"),
                  QLatin1StringView("comment"), QLatin1StringView("commentlist"), QLatin1StringView("commentform"),
                  QLatin1StringView("share"), QLatin1StringView("sharing"), QLatin1StringView("sharedaddy"),
                  QLatin1StringView("sharethis"), QLatin1StringView("addtoany"), QLatin1StringView("disqus"),
                  QLatin1StringView("cookiebot"), QLatin1StringView("onetrust"), QLatin1StringView("optanon"),
                  QLatin1StringView("borlabs"), QLatin1StringView("didomi"), QLatin1StringView("usercentrics"),
                  QLatin1StringView("iubenda"), QLatin1StringView("osano"), QLatin1StringView("termly") };
        for (const QLatin1StringView word : words) {
            if (isWordOrItsPlural(part, word))
                return BoxWord::Box;
        }
        return BoxWord::None;
    }

    // Whole parts that say an element holds what the page is about: "entry-content", "post",
    // "recipe-cookie-bars".
    bool isContentPart(QStringView part)
    {
        for (const char* word : { "recipe", "post", "entry", "article", "content" }) {
            if (isWordOrItsPlural(part, QLatin1StringView(word)))
                return true;
        }
        return false;
    }

    // What a part of a name says of a consent banner.
    enum ConsentWord { NoConsentWord = 0, Cookie = 1, Consent = 2, Privacy = 4, Window = 8, Law = 16 };

    // "cookie", "consent", "privacy", "law", a word for a window on the page ("banner", "popups"),
    // or, joined in one part, "cookie", "consent" or "privacy" and another of these:
    // "cookiebanner", "cookiesbar", "cookieconsent", "privacynotice". A part that only begins
    // with "cookie" ("cookiecutter") says nothing.
    int consentWordsOf(QStringView part, bool joined = true)
    {
        static const QLatin1StringView windows[]
            = { QLatin1StringView("banner"), QLatin1StringView("notice"), QLatin1StringView("bar"),
                  QLatin1StringView("popup"), QLatin1StringView("dialog"), QLatin1StringView("modal") };
        for (const QLatin1StringView window : windows) {
            if (isWordOrItsPlural(part, window))
                return Window;
        }
        if (isWordOrItsPlural(part, QLatin1StringView("law")))
            return Law;
        const std::pair<QLatin1StringView, ConsentWord> subjects[] = { { QLatin1StringView("cookie"), Cookie },
            { QLatin1StringView("consent"), Consent }, { QLatin1StringView("privacy"), Privacy } };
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

    // A name of a consent banner joins "cookie" or "consent" with a word for a window, with
    // "law", or with each other: "cookie-notice", "eu-cookie-law", "cookieConsent"; or "privacy"
    // with a word for a window: "privacy-notice". "cookie-recipe", "cookies" and "privacy-policy"
    // name what a page is about.
    bool namesAConsentBanner(int words)
    {
        const bool cookieOrConsent = (words & (Cookie | Consent)) != 0;
        const bool cookieAndConsent = (words & Cookie) != 0 && (words & Consent) != 0;
        const bool window = (words & Window) != 0;
        return (cookieOrConsent && (window || (words & Law) != 0 || cookieAndConsent))
            || ((words & Privacy) != 0 && window);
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

    // A part before one of these says what the element allows, not what it is:
    // "comment-enabled", "commentsEnabled".
    bool isState(QStringView part)
    {
        for (const char* state : { "enabled", "disabled", "allowed" }) {
            if (part.compare(QLatin1StringView(state), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // What the names of an element's id and class say of it.
    struct Naming {
        bool place = false; // a footer or a side bar
        bool box = false; // a newsletter, comments, a share box or a consent service
        bool consentBanner = false;
        bool content = false; // what the page is about
        bool header = false; // a header: "site-header", "masthead"
    };

    // Where the first part of a name at or after name[from] starts; the name's size when none does.
    qsizetype startOfPart(QStringView name, qsizetype from)
    {
        while (from < name.size() && !isAsciiLetter(name[from]))
            ++from;
        return from;
    }

    // Adds what one name of an id or class (a class holds several, between blanks) says: that of
    // its parts before any qualifier, and of these parts together for a consent banner.
    void readName(QStringView name, Naming& naming)
    {
        int consentWords = NoConsentWord;
        for (qsizetype start = startOfPart(name, 0); start < name.size();) {
            const qsizetype end = endOfPart(name, start);
            const QStringView part = name.sliced(start, end - start);
            if (isQualifier(part))
                break;
            const qsizetype next = startOfPart(name, end);
            if (next == name.size() || !isState(name.sliced(next, endOfPart(name, next) - next))) {
                const BoxWord word = boxWordOf(part);
                naming.place = naming.place || word == BoxWord::Place;
                naming.box = naming.box || word == BoxWord::Box;
            }
            consentWords |= consentWordsOf(part);
            naming.consentBanner = naming.consentBanner || namesAConsentBanner(consentWords);
            naming.content = naming.content || isContentPart(part);
            naming.header = naming.header || isWordOrItsPlural(part, QLatin1StringView("header"))
                || isWordOrItsPlural(part, QLatin1StringView("masthead"));
            start = next;
        }
    }

    void readNames(QStringView value, Naming& naming)
    {
        for (qsizetype i = 0; i < value.size();) {
            skipBlanks(value, i);
            const qsizetype start = i;
            while (i < value.size() && !value[i].isSpace())
                ++i;
            if (i > start)
                readName(value.sliced(start, i - start), naming);
        }
    }

    bool isNamed(const Tag& tag, const char* name)
    {
        return tag.name.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    }

    QStringView roleOf(const Tag& tag)
    {
        return attributeValue(tag.attributes, QLatin1StringView("role"));
    }

    // What a start tag begins, as far as the page's frame is concerned.
    enum class Kind {
        Other,
        Landmark, // a footer, an aside or a navigation, which never holds the story
        Header, // a header: no box, but a heading in it names the site, or titles a story marked around it
        Box, // what stands around the story, named so or a form
        Main, // the main element, or one in the main role
        Story, // an article element, the page's heading, or an element named for what the page is about
    };

    // What the id and the class of an element say of it.
    Naming namingOf(const Tag& tag)
    {
        Naming naming;
        readNames(attributeValue(tag.attributes, QLatin1StringView("id")), naming);
        readNames(attributeValue(tag.attributes, QLatin1StringView("class")), naming);
        return naming;
    }

    // Whether an element is named for what a box is, a newsletter, comments, a share box or a
    // consent banner, not for its place. A recipe for cookie bars is no consent bar.
    bool namesWhatABoxIs(const Naming& naming)
    {
        return naming.box || (naming.consentBanner && !naming.content);
    }

    Kind kindOf(const Tag& tag)
    {
        for (const char* name : { "footer", "aside", "nav" }) {
            if (isNamed(tag, name))
                return Kind::Landmark;
        }
        // The roles a footer, an aside and a nav element have.
        const QStringView role = roleOf(tag);
        for (const char* landmark : { "contentinfo", "complementary", "navigation" }) {
            if (role.compare(QLatin1StringView(landmark), Qt::CaseInsensitive) == 0)
                return Kind::Landmark;
        }
        if (isNamed(tag, "form"))
            return Kind::Box;
        const Naming naming = namingOf(tag);
        if (naming.place || namesWhatABoxIs(naming))
            return Kind::Box;
        if (isNamed(tag, "main") || role.compare(QLatin1StringView("main"), Qt::CaseInsensitive) == 0)
            return Kind::Main;
        if (isNamed(tag, "article") || isNamed(tag, "h1"))
            return Kind::Story;
        if (isNamed(tag, "header") || role.compare(QLatin1StringView("banner"), Qt::CaseInsensitive) == 0
            || naming.header)
            return Kind::Header;
        return naming.content ? Kind::Story : Kind::Other;
    }

    // A box of the page, or its header: html[at] up to html[end].
    struct Box {
        qsizetype at = 0;
        qsizetype end = -1; // -1 while it is open
        bool landmark = false; // what is inside it is never the story
        bool header = false; // the page's header, which stays though what is in it is no story either
        bool frame = false; // the story is inside it: it stays, and the boxes in it are looked at
        bool form = false; // a form element, a box by its element and not by what it is named
    };

    // Where the boxes of a page stand, where the story's marks start, and where its sentences are.
    struct Outline {
        QList<Box> boxes; // in the order they start, the boxes inside others included
        QList<qsizetype> mainMarks;
        QList<qsizetype> storyMarks;
        QList<qsizetype> articleMarks; // those of storyMarks that are articles
        QList<qsizetype> paragraphMarks;
        QList<qsizetype> textAt; // the runs of text between tags that hold sentences, in page order
        QList<qsizetype> textWeight; // the characters of the sentences of each of them
        // The passage each of them is part of, counted in page order. A passage is what a reader
        // takes for one text: runs that follow each other with no box's edge and no words that
        // weigh nothing (a heading, a teaser's title, a menu) between them.
        QList<qsizetype> textPassage;
    };

    // Whether `text` ends with a mark that ends a sentence: a full stop, a question or an
    // exclamation mark, an ellipsis, also as an entity the research reads as one.
    bool endsWithAStop(QStringView text)
    {
        const QChar last = text.back();
        return last == u'.' || last == u'!' || last == u'?' || last == u'\u2026'
            || text.endsWith(u"&hellip;", Qt::CaseInsensitive) || text.endsWith(u"&#8230;");
    }

    // The weight of a run of text as a reader reads it, its links and emphases within it: its
    // characters up to its last mark that ends a sentence, so that a story weighs the same in
    // paragraphs or in lines, with links in its sentences or without, and a heading weighs
    // nothing.
    qsizetype sentenceWeight(QStringView text)
    {
        text = text.trimmed();
        for (qsizetype i = text.size(); i-- > 0;) {
            if (endsWithAStop(text.first(i + 1)) && (i + 1 == text.size() || !text[i + 1].isLetterOrNumber()))
                return i + 1;
        }
        return 0;
    }

    // Whether `text` holds a word: a letter outside an entity ("&nbsp;" is none).
    bool holdsAWord(QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'&') {
                const qsizetype end = text.indexOf(u';', i);
                if (end > i && end - i <= 8) {
                    i = end;
                    continue;
                }
            }
            if (text[i].isLetter())
                return true;
        }
        return false;
    }

    // The run of text being read: what stands between tags that end a line of text.
    struct TextRun {
        qsizetype at = -1; // where its first word stands; -1 while it holds none
        QString text;
        bool ownWords = false; // it holds a word outside its links
    };

    // Ends `run`, weighing it, in the passage `passage`. A run with no words of its own, a menu,
    // a list of links or a teaser's title, weighs nothing: no reader takes it for the story. A
    // sentence with words of its own around its link weighs whole. Words that weigh nothing end
    // the passage.
    void weighText(TextRun& run, qsizetype& passage, Outline& outline)
    {
        const qsizetype weight = run.ownWords ? sentenceWeight(run.text) : 0;
        if (weight > 0) {
            outline.textAt.append(run.at);
            outline.textWeight.append(weight);
            outline.textPassage.append(passage);
        } else if (run.at >= 0) {
            ++passage;
        }
        run = TextRun();
    }

    void readText(QStringView text, qsizetype at, bool inLink, TextRun& run)
    {
        run.text += text;
        if (!holdsAWord(text))
            return;
        if (run.at < 0)
            run.at = at;
        run.ownWords = run.ownWords || !inLink;
    }

    // The boxes of one element name that are open at a point of the page. A box closes at the
    // first end tag of its name that is not taken by a start tag of that name inside it.
    struct OpenBoxes {
        QStringView name;
        qsizetype depth = 0; // start tags of the name since the first of these boxes, less end tags
        QList<std::pair<qsizetype, qsizetype>> boxes; // its index in Outline::boxes, the depth it opened at
    };

    // The index in `open` of the boxes named `name`, or -1.
    qsizetype openBoxesNamed(const QList<OpenBoxes>& open, QStringView name)
    {
        const auto it = std::find_if(open.cbegin(), open.cend(),
            [name](const OpenBoxes& boxes) { return boxes.name.compare(name, Qt::CaseInsensitive) == 0; });
        return it == open.cend() ? -1 : it - open.cbegin();
    }

    // Closes the box `tag` ends if any, the page's text going on after it; whether it closed one.
    bool readEndTag(const Tag& tag, QList<OpenBoxes>& open, QList<Box>& boxes)
    {
        const qsizetype which = openBoxesNamed(open, tag.name);
        if (which < 0)
            return false;
        OpenBoxes& named = open[which];
        const bool closesABox = named.depth == named.boxes.last().second;
        if (closesABox) {
            boxes[named.boxes.takeLast().first].end = tag.end;
            if (named.boxes.isEmpty()) {
                open.removeAt(which);
                return true;
            }
        }
        --named.depth;
        return closesABox;
    }

    // Adds the start tag at html[at] to the outline: its marks, and the box it opens if any;
    // whether it opens one.
    bool readStartTag(const Tag& tag, qsizetype at, QList<OpenBoxes>& open, Outline& outline)
    {
        const qsizetype named = openBoxesNamed(open, tag.name);
        const Kind kind = kindOf(tag);
        if (kind == Kind::Main)
            outline.mainMarks.append(at);
        else if (kind == Kind::Story)
            outline.storyMarks.append(at);
        if (kind == Kind::Story && isNamed(tag, "article"))
            outline.articleMarks.append(at);
        else if (isNamed(tag, "p"))
            outline.paragraphMarks.append(at);
        if (named >= 0)
            ++open[named].depth;
        if (kind != Kind::Box && kind != Kind::Landmark && kind != Kind::Header)
            return false;
        OpenBoxes& boxes = named >= 0 ? open[named] : open.emplaceBack(OpenBoxes { tag.name, 1, {} });
        boxes.boxes.append({ outline.boxes.size(), boxes.depth });
        outline.boxes.append(Box { .at = at,
            .landmark = kind == Kind::Landmark,
            .header = kind == Kind::Header,
            // A form named a comment or newsletter box goes, whatever it holds; one named for a
            // footer or a side bar is laid out with it ("layout sidebar-right", "sticky-footer").
            .form = isNamed(tag, "form") && !namesWhatABoxIs(namingOf(tag)) });
        return true;
    }

    // One pass over the page, so a thread of replies nested thousands deep costs no more than
    // its length. An element that is never closed is no box.
    Outline outlineOf(QStringView html)
    {
        Outline outline;
        QList<OpenBoxes> open;
        TextRun run;
        qsizetype passage = 0;
        bool inLink = false;
        // Just past the last tag. What stands before the first is not weighed: the research puts
        // the page's description there, before its body.
        qsizetype textFrom = -1;
        for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
            const Tag tag = tagAt(html, at);
            if (tag.end < 0)
                continue;
            if (at >= textFrom) {
                if (textFrom >= 0)
                    readText(html.sliced(textFrom, at - textFrom), textFrom, inLink, run);
                textFrom = tag.end;
            }
            // An anchor with no address, often left open on older pages, is no link.
            if (isNamed(tag, "a")) {
                inLink = !tag.isEnd && !tag.selfClosing
                    && !attributeValue(tag.attributes, QLatin1StringView("href")).isEmpty();
            }
            // A footnote mark stands apart from the sentence before it: "winter.<sup>1</sup>" ends one.
            if (isNamed(tag, "sup") && !tag.isEnd)
                run.text += u' ';
            const bool boxEdge = !tag.selfClosing
                && (tag.isEnd ? readEndTag(tag, open, outline.boxes) : readStartTag(tag, at, open, outline));
            // A line of text runs on over the tags within it, not over a box's edge; no passage does.
            if (boxEdge || !IsInlineTag(tag.name))
                weighText(run, passage, outline);
            if (boxEdge)
                ++passage;
        }
        if (textFrom >= 0)
            readText(html.sliced(textFrom), textFrom, inLink, run);
        weighText(run, passage, outline);
        outline.boxes.removeIf([](const Box& box) { return box.end < 0; });
        return outline;
    }

    // Calls `visit(i)` for each of `positions` (in page order) that lies in no box for which
    // `covers(box)` holds. One pass over both, so boxes nested thousands deep cost no more than
    // their number.
    template <typename Covers, typename Visit>
    void forEachUncovered(const QList<qsizetype>& positions, const QList<Box>& boxes, Covers covers, Visit visit)
    {
        qsizetype next = 0;
        qsizetype coveredUntil = 0;
        for (qsizetype i = 0; i < positions.size(); ++i) {
            for (; next < boxes.size() && boxes[next].at < positions[i]; ++next) {
                if (covers(boxes[next]))
                    coveredUntil = std::max(coveredUntil, boxes[next].end);
            }
            if (positions[i] >= coveredUntil)
                visit(i);
        }
    }

    bool isLandmarkOrHeader(const Box& box)
    {
        return box.landmark || box.header;
    }

    // Where the first and the last of the main elements and articles outside a landmark or the
    // page's header start; {-1, -1} when there are none.
    std::pair<qsizetype, qsizetype> storyElementsOf(const Outline& outline)
    {
        std::pair<qsizetype, qsizetype> span { -1, -1 };
        for (const QList<qsizetype>* marks : { &outline.mainMarks, &outline.articleMarks }) {
            forEachUncovered(*marks, outline.boxes, isLandmarkOrHeader, [&](qsizetype i) {
                const qsizetype mark = (*marks)[i];
                span.first = span.first < 0 ? mark : std::min(span.first, mark);
                span.second = std::max(span.second, mark);
            });
        }
        return span;
    }

    // The story is where its marks are with the fewest boxes around them: the main element
    // when the page has one, else its articles, its heading and the elements named for what it
    // is about, else its paragraphs, so a page in one form with none of these keeps its story; a
    // mark in a footer, an aside, a navigation or the page's header is none. The boxes around
    // the story are the page's frame; when a mark lies in no box, no box is. The amount of text
    // decides nothing: a long side bar beside a short news brief is no frame. Boxes are counted
    // and found by where they start and end, so marks deep in thousands of boxes cost no more
    // than their number.
    void findTheFrame(Outline& outline)
    {
        QList<Box>& boxes = outline.boxes;
        QList<qsizetype> starts;
        QList<qsizetype> ends;
        for (const Box& box : std::as_const(boxes)) {
            starts.append(box.at);
            ends.append(box.end);
        }
        std::sort(ends.begin(), ends.end());
        // A box is around a mark when it starts before the mark and ends after it.
        const auto boxesAround = [&](qsizetype mark) {
            return (std::lower_bound(starts.cbegin(), starts.cend(), mark) - starts.cbegin())
                - (std::upper_bound(ends.cbegin(), ends.cend(), mark) - ends.cbegin());
        };
        for (const QList<qsizetype>* marks : { &outline.mainMarks, &outline.storyMarks, &outline.paragraphMarks }) {
            QList<qsizetype> story; // the marks with the fewest boxes around them
            qsizetype fewest = boxes.size();
            forEachUncovered(*marks, boxes, isLandmarkOrHeader, [&](qsizetype i) {
                const qsizetype around = boxesAround((*marks)[i]);
                if (around < fewest) {
                    fewest = around;
                    story.clear();
                }
                if (around == fewest)
                    story.append((*marks)[i]);
            });
            if (story.isEmpty())
                continue;
            for (Box& box : boxes) {
                const auto mark = std::upper_bound(story.cbegin(), story.cend(), box.at);
                box.frame = mark != story.cend() && *mark < box.end;
            }
            return;
        }
    }

    // The passages that may be the story, in page order, and the heaviest of them before and
    // after each, so that asking for the heaviest outside a box costs a look-up. Only a passage
    // of several blocks or lines stands against a form: one block alone, a copyright line, a
    // teaser's summary, an "about" paragraph, is a small box.
    struct Passages {
        QList<qsizetype> at; // where each starts
        QList<qsizetype> weight;
        QList<qsizetype> runs; // the runs of text in each
        QList<qsizetype> heaviestBefore; // [i]: the weight of the heaviest that stands among the first i
        QList<qsizetype> heaviestFrom; // [i]: that from the i-th on

        // Adds the run of text at `at`, of `weight`, to the last passage or, when it is part of
        // another, to a new one.
        void add(qsizetype at, qsizetype weight, bool newPassage)
        {
            if (newPassage || this->at.isEmpty()) {
                this->at.append(at);
                this->weight.append(weight);
                runs.append(1);
            } else {
                this->weight.last() += weight;
                ++runs.last();
            }
        }

        // To be called once all are added.
        void weigh()
        {
            const auto standing = [&](qsizetype i) { return runs[i] > 1 ? weight[i] : 0; };
            const qsizetype n = at.size();
            heaviestBefore.fill(0, n + 1);
            heaviestFrom.fill(0, n + 1);
            for (qsizetype i = 0; i < n; ++i)
                heaviestBefore[i + 1] = std::max(heaviestBefore[i], standing(i));
            for (qsizetype i = n; i-- > 0;)
                heaviestFrom[i] = std::max(heaviestFrom[i + 1], standing(i));
        }

        // No passage runs over a box's edge: each lies before the box, in it or after it.
        qsizetype heaviestOutside(const Box& box) const
        {
            const auto firstAt
                = [&](qsizetype position) { return std::lower_bound(at.cbegin(), at.cend(), position) - at.cbegin(); };
            return std::max(heaviestBefore[firstAt(box.at)], heaviestFrom[firstAt(box.end)]);
        }
    };

    // Older server-built pages put their whole body in one form, with the site's name, its
    // tagline, the story's title, lede or byline, a breadcrumb, a copyright line, a small form,
    // teaser cards or an "about" paragraph outside it: the marks outside frame nothing, yet the
    // form holds the story's text. So a form that holds more of the text that may be the story
    // (the sentences in no box but forms and the frame, in paragraphs or in lines) than any one
    // passage of several blocks or lines outside it is part of the frame: many small boxes do not
    // add up to a story. A comment form or a search box beside a story holds less, and goes with
    // its paragraphs; so does a form beside a main element or an article, where the story is.
    void frameTheFormAroundTheText(Outline& outline)
    {
        QList<Box>& boxes = outline.boxes;
        QList<qsizetype> storyAt;
        QList<qsizetype> weightBefore { 0 }; // [i]: the weight of the first i of them
        Passages passages;
        forEachUncovered(
            outline.textAt, boxes, [](const Box& box) { return isLandmarkOrHeader(box) || (!box.form && !box.frame); },
            [&, lastPassage = qsizetype(-1)](qsizetype i) mutable {
                storyAt.append(outline.textAt[i]);
                weightBefore.append(weightBefore.last() + outline.textWeight[i]);
                passages.add(outline.textAt[i], outline.textWeight[i], outline.textPassage[i] != lastPassage);
                lastPassage = outline.textPassage[i];
            });
        passages.weigh();
        const auto weightBeforePosition = [&](qsizetype position) {
            return weightBefore[std::lower_bound(storyAt.cbegin(), storyAt.cend(), position) - storyAt.cbegin()];
        };
        const auto [firstStoryElement, lastStoryElement] = storyElementsOf(outline);
        for (Box& box : boxes) {
            if (!box.form || box.frame)
                continue;
            const qsizetype held = weightBeforePosition(box.end) - weightBeforePosition(box.at);
            const bool holdsTheStoryElements
                = firstStoryElement < 0 || (box.at < firstStoryElement && box.end > lastStoryElement);
            box.frame = held > passages.heaviestOutside(box) && holdsTheStoryElements;
        }
    }

} // namespace

const QList<QLatin1StringView>& InlineTags()
{
    static const QList<QLatin1StringView> names = { QLatin1StringView("a"), QLatin1StringView("abbr"),
        QLatin1StringView("acronym"), QLatin1StringView("b"), QLatin1StringView("bdi"), QLatin1StringView("bdo"),
        QLatin1StringView("big"), QLatin1StringView("cite"), QLatin1StringView("code"), QLatin1StringView("data"),
        QLatin1StringView("del"), QLatin1StringView("dfn"), QLatin1StringView("em"), QLatin1StringView("font"),
        QLatin1StringView("i"), QLatin1StringView("ins"), QLatin1StringView("kbd"), QLatin1StringView("mark"),
        QLatin1StringView("nobr"), QLatin1StringView("q"), QLatin1StringView("s"), QLatin1StringView("samp"),
        QLatin1StringView("small"), QLatin1StringView("span"), QLatin1StringView("strike"), QLatin1StringView("strong"),
        QLatin1StringView("sub"), QLatin1StringView("sup"), QLatin1StringView("time"), QLatin1StringView("tt"),
        QLatin1StringView("u"), QLatin1StringView("var"), QLatin1StringView("wbr") };
    return names;
}

bool IsInlineTag(QStringView name)
{
    const QList<QLatin1StringView>& names = InlineTags();
    return std::any_of(names.cbegin(), names.cend(),
        [name](QLatin1StringView inlineTag) { return name.compare(inlineTag, Qt::CaseInsensitive) == 0; });
}

QString RemoveBoilerplate(const QString& html, const QString& marker)
{
    const QStringView page(html);
    Outline outline = outlineOf(page);
    findTheFrame(outline);
    frameTheFormAroundTheText(outline);
    QString result;
    qsizetype copied = 0;
    for (const Box& box : std::as_const(outline.boxes)) {
        // A box inside one that went has gone with it; the frame stays, the boxes in it are
        // looked at in turn.
        if (box.at < copied || box.frame || box.header)
            continue;
        result += page.sliced(copied, box.at - copied);
        result += marker;
        copied = box.end;
    }
    if (copied == 0)
        return html;
    result += page.sliced(copied);
    return result;
}

} // namespace PageBoilerplate

#include "writer/SentenceRanking.h"

#include "writer/PageText.h"

#include <array>

namespace {

QString blankPeriodsAndTrim(const QString& text)
{
    return PageText::trimSpaces(QString(text).replace(QLatin1Char('.'), QLatin1Char(' ')));
}

bool isSentenceMark(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

bool isClosingMark(QChar c)
{
    return c == u'"' || c == u'\'' || c == u')';
}

// Where the text's own closing sentence mark stands (".", "!" or "?", maybe followed by a
// closing quote or bracket); the text's length when it ends without one.
qsizetype closingMarkOf(const QString& text)
{
    qsizetype end = text.size();
    if (end > 0 && isClosingMark(text.at(end - 1)))
        --end;
    return end > 0 && isSentenceMark(text.at(end - 1)) ? end - 1 : text.size();
}

// A period that ends a sentence inside the item (after a small letter or a closing quote,
// maybe closed by a quote itself, before a blank and a capital) stays: blanked, "…manages
// memory. All programs…" would read as one sentence.
bool endsASentence(const QString& text, qsizetype at)
{
    if (at == 0 || !(text.at(at - 1).isLower() || isClosingMark(text.at(at - 1))))
        return false;
    qsizetype next = at + 1;
    if (next < text.size() && isClosingMark(text.at(next)))
        ++next;
    return next + 1 < text.size() && text.at(next) == u' ' && text.at(next + 1) >= u'A' && text.at(next + 1) <= u'Z';
}

// The pool item with its other periods (but an ellipsis) blanked and ending with its own sentence mark (a
// full stop when it has none), without brackets, angle brackets, braces and asterisks; runs
// of dashes and of blanks shrink to one. The item is cleaned whole, so a blank that a
// removed bracket leaves at the start of the sentence stays; one left before the closing
// mark goes.
QString cleanPoolItem(const QString& item)
{
    QString text = PageText::trimSpaces(item);
    const qsizetype closing = closingMarkOf(text);
    for (qsizetype i = 0; i < closing; ++i) {
        if (QStringView(text).sliced(i).startsWith(u"...")) {
            i += 2; // an ellipsis is no abbreviation: blanked, "you need... then" would run on
            continue;
        }
        if (text.at(i) == u'.' && !endsASentence(text, i))
            text[i] = u' ';
    }
    text = PageText::trimSpaces(text);
    if (closingMarkOf(text) == text.size())
        text += QLatin1Char('.');
    for (const QChar mark : { u'<', u'>', u'(', u')', u'[', u']', u'{', u'}', u'*' })
        text = PageText::trimSpaces(text.replace(mark, QLatin1Char(' ')));
    while (text.contains(QStringLiteral("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("-"));
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    const qsizetype end = closingMarkOf(text);
    if (end > 0 && end < text.size() && text.at(end - 1) == u' ')
        text.remove(end - 1, 1);
    return text;
}

enum Group { BeginsWithKeyword, HoldsAKeywordWord, Other };

Group groupOf(const QString& sentence, const QString& keyword, const QStringList& words)
{
    if (sentence.startsWith(keyword, Qt::CaseInsensitive))
        return BeginsWithKeyword;
    for (const QString& word : words) {
        if (word.size() > 2 && sentence.contains(word, Qt::CaseInsensitive))
            return HoldsAKeywordWord;
    }
    return Other;
}

} // namespace

int sentenceLimit(bool ticked50, bool ticked100)
{
    if (ticked100)
        return 100;
    return ticked50 ? 50 : 30000;
}

QList<ListedSentence> RankSentencePool(
    const QString& researchKeyword, const QStringList& pool, const QStringList& resultUrls, int limit)
{
    const QString keyword = blankPeriodsAndTrim(researchKeyword);
    const QStringList words = keyword.split(QLatin1Char(' '));
    std::array<QList<ListedSentence>, 3> groups;
    for (const QString& item : pool) {
        const QString cleaned = cleanPoolItem(item);
        const qsizetype separator = cleaned.indexOf(PageText::SentenceSeparator);
        bool isNumber = false;
        const qsizetype index = cleaned.left(separator).toLongLong(&isNumber);
        if (separator < 0 || !isNumber || index < 1 || index > resultUrls.size())
            continue;
        const QString sentence = cleaned.mid(separator + 1);
        groups[groupOf(sentence, keyword, words)].append({ sentence, resultUrls.at(index - 1) });
    }
    QList<ListedSentence> listed;
    for (const QList<ListedSentence>& group : groups) {
        for (const ListedSentence& row : group) {
            if (listed.size() >= limit)
                return listed;
            listed.append(row);
        }
    }
    return listed;
}

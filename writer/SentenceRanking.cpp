#include "writer/SentenceRanking.h"

#include "writer/PageText.h"

#include <array>

namespace {

QString blankPeriodsAndTrim(const QString& text)
{
    return PageText::trimSpaces(QString(text).replace(QLatin1Char('.'), QLatin1Char(' ')));
}

// The pool item with one period, at its end, and without brackets, angle brackets, braces and
// asterisks; runs of dashes and of blanks shrink to one. The item is cleaned whole, so a
// blank that a removed bracket leaves at the start of the sentence stays.
QString cleanPoolItem(const QString& item)
{
    QString text = blankPeriodsAndTrim(item) + QLatin1Char('.');
    for (const QChar mark : { u'<', u'>', u'(', u')', u'[', u']', u'{', u'}', u'*' })
        text = PageText::trimSpaces(text.replace(mark, QLatin1Char(' ')));
    while (text.contains(QStringLiteral("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("-"));
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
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

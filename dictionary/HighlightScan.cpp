#include "dictionary/HighlightScan.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "platform/RichTextBox.h"

#include <QSet>

namespace {

using WordStarts = QHash<QString, QList<int>>;

// Where every word of the text starts, by the word case-folded.
WordStarts indexWords(const QString& text)
{
    WordStarts starts;
    for (int i = 0; i < text.size();) {
        if (!RichTextBox::isWordCharacter(text.at(i))) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < text.size() && RichTextBox::isWordCharacter(text.at(end)))
            ++end;
        starts[QStringView(text).mid(i, end - i).toString().toCaseFolded()].append(i);
        i = end;
    }
    return starts;
}

bool isWordAt(const QString& text, int position)
{
    return position >= 0 && position < text.size() && RichTextBox::isWordCharacter(text.at(position));
}

// Every start of a whole-word match of `head` (any case), ascending.
QList<int> matchesOf(const DictionaryCache::HeadWord& head, const QString& text, const WordStarts& words)
{
    const qsizetype length = head.text.size();
    auto matchesAt = [&](qsizetype at) {
        return QStringView(text).mid(at, length).compare(head.text, Qt::CaseInsensitive) == 0
            && !isWordAt(text, int(at + length));
    };
    QList<int> found;
    if (!head.firstWord.isEmpty()) {
        // A match starts a word, and that word is the head's first word.
        for (int at : words.value(head.firstWord)) {
            if (matchesAt(at))
                found.append(at);
        }
        return found;
    }
    for (qsizetype at = text.indexOf(head.text, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(head.text, at + 1, Qt::CaseInsensitive)) {
        if (!isWordAt(text, int(at) - 1) && matchesAt(at))
            found.append(int(at));
    }
    return found;
}

// Occurrences glued to these marks are not words of the article ("well-known", "Great!").
bool isSkipped(const QString& text, int start, int end)
{
    static const QString after = QStringLiteral("-!@$%^*");
    if (end < text.size() && after.contains(text.at(end)))
        return true;
    return text.at(start > 0 ? start - 1 : start) == QLatin1Char('-');
}

bool isPurplePhrase(const RichTextBox& article, int start, int end)
{
    for (int i = start; i < end; ++i) {
        const CharFormat format = article.format(i);
        if (format.color != SpinnerColors::purple || !format.underline)
            return false;
    }
    return true;
}

class Scan {
public:
    Scan(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue)
        : m_article(article)
        , m_text(article.text())
        , m_colBuffer(colBuffer)
        , m_colWrdsinBlue(colWrdsinBlue)
    {
        const QStringList keys = modSynonyms::GetIndexList(modSynonyms::storePath());
        if (keys.size() < 2)
            m_colWrdsinBlue.clear();
        m_storeKeys = QSet<QString>(keys.begin(), keys.end());
        m_blueItems = QSet<QString>(m_colWrdsinBlue.begin(), m_colWrdsinBlue.end());
        m_colBuffer.clear();
    }

    void run()
    {
        m_article.setColor(0, m_article.length(), SpinnerColors::black);
        m_article.setUnderline(0, m_article.length(), false);
        m_article.setLocked(true);
        const auto heads = DictionaryCache::heads(DictionaryFiles::headWordFilePath());
        const WordStarts words = indexWords(m_text);
        for (const DictionaryCache::HeadWord& head : *heads) {
            int next = 0; // occurrences of one head never overlap
            for (int start : matchesOf(head, m_text, words)) {
                if (start < next)
                    continue;
                next = start + int(head.text.size());
                if (!isSkipped(m_text, start, next))
                    colour(start, next);
            }
        }
    }

private:
    void colour(int start, int end)
    {
        const QString occurrence = m_text.mid(start, end - start);
        const auto index = DictionaryCache::letterIndex(DictionaryFiles::letterFilePath(occurrence));
        const QStringList lines = index->value(occurrence.toLower());
        if (lines.isEmpty())
            return;
        if (isPurplePhrase(m_article, start, end)) {
            // Inside a phrase whose options are chosen: only the spin needs to know it.
            for (const QString& line : lines)
                m_colBuffer.append(line + QStringLiteral("\r\n"));
            return;
        }
        m_colBuffer.append(lines.first() + QStringLiteral("\r\n"));
        m_article.setColor(start, end - start, SpinnerColors::blue);
        if (occurrence.contains(QLatin1Char(' ')))
            m_article.setUnderline(start, end - start, true);
        if (m_storeKeys.contains(SpinnerColors::occurrenceKey(start + 1, end))) {
            m_article.setColor(start, end - start, SpinnerColors::purple);
            return;
        }
        const QString item = SpinnerColors::blueItem(occurrence, start + 1, end + 1);
        if (!m_blueItems.contains(item)) {
            m_blueItems.insert(item);
            m_colWrdsinBlue.append(item);
        }
    }

    RichTextBox& m_article;
    const QString m_text;
    QStringList& m_colBuffer;
    QStringList& m_colWrdsinBlue;
    QSet<QString> m_storeKeys;
    QSet<QString> m_blueItems;
};

} // namespace

namespace HighlightScan {

void run(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue)
{
    Scan(article, colBuffer, colWrdsinBlue).run();
}

} // namespace HighlightScan

#include "spinner/SpunArticle.h"

#include "spinner/ReservedKeywords.h"

#include <QSet>

#include <algorithm>

namespace {

// The printable ASCII characters that are neither letters, digits nor the blank.
bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

bool isDroppedEnding(QChar c)
{
    return QStringLiteral(",.?;'()").contains(c);
}

bool sameRange(const KeyNumbers& a, const KeyNumbers& b)
{
    return a.first == b.first && a.second == b.second;
}

// E overlaps F when it lies within F or begins after F's first position and not after its last.
bool overlaps(const KeyNumbers& e, const KeyNumbers& f)
{
    return (e.first >= f.first && e.second <= f.second) || (f.first < e.first && e.first <= f.second);
}

// In the all-words mode an entry that overlaps an earlier or same-start entry is skipped, and
// so is an entry that an earlier one found overlapping it.
QList<bool> skippedEntries(const QStringList& keys, const QList<KeyNumbers>& ranges)
{
    QList<bool> skipped(keys.size(), false);
    QSet<QString> overlapped;
    for (qsizetype e = 0; e < keys.size(); ++e) {
        for (qsizetype f = 0; f < keys.size(); ++f) {
            if (sameRange(ranges.at(e), ranges.at(f)) || !overlaps(ranges.at(e), ranges.at(f)))
                continue;
            if (!overlapped.contains(keys.at(f))) {
                overlapped.insert(keys.at(f));
                skipped[e] = true;
                break;
            }
        }
        if (!skipped.at(e) && overlapped.contains(keys.at(e)))
            skipped[e] = true;
    }
    return skipped;
}

} // namespace

qint64 mirrored(qint64 k, qint64 n)
{
    const qint64 even = n % 2 == 0 ? n : n - 1;
    return k % 2 == 0 ? even - k + 2 : k;
}

ArticleNumbering::ArticleNumbering(CapNumbering& state, qint32 possible, qint32 aboveCap, bool allWordsSpin)
    : m_state(state)
    , m_possible(possible)
    , m_aboveCap(aboveCap)
    , m_allWordsSpin(allWordsSpin)
{
}

ArticleNumber ArticleNumbering::numberOf(qint32 item)
{
    if (const auto given = m_given.constFind(item); given != m_given.cend())
        return *given;
    qint64 k = item;
    qint64 n = m_possible;
    const bool capCase = m_allWordsSpin && m_possible == PossibleArticles::cap && m_aboveCap > PossibleArticles::cap
        && m_state.builtSelectionsOnly && item != m_state.lastArticle;
    if (capCase) {
        n = m_aboveCap;
        if (m_aboveCap > PossibleArticles::cap + m_state.extraArticle)
            k = PossibleArticles::cap + m_state.extraArticle++;
        m_state.lastArticle = qint32(k);
    }
    const ArticleNumber number { mirrored(k, n), n };
    m_given.insert(item, number);
    return number;
}

SpunArticleBuilder::SpunArticleBuilder(
    const QString& article, const ReplacementSnapshot& store, SpinMode mode, const ReservedKeywords& reserved)
    : m_article(article)
    , m_storeEmpty(store.isEmpty())
{
    const QStringList keys = store.sortedKeys();
    QList<KeyNumbers> ranges;
    for (const QString& key : keys)
        ranges.append(KeyNumbers::parse(key));
    const QList<bool> skipped = mode == SpinMode::AllWords ? skippedEntries(keys, ranges) : QList<bool>(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (skipped.at(i))
            continue;
        const QStringList values = store.values(keys.at(i));
        if (values.isEmpty())
            throw SpinError(QStringLiteral("The replacement entry \"%1\" has no values.").arg(keys.at(i)));
        m_entries.append({ ranges.at(i), values, reserved.contains(values.first()) });
    }
}

bool SpunArticleBuilder::hasPicks() const
{
    return !m_entries.isEmpty();
}

std::optional<KeyNumbers> SpunArticleBuilder::lastPickedRange() const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    return m_entries.last().range;
}

QList<SpunArticleBuilder::Pick> SpunArticleBuilder::choose(const ArticleNumber& number) const
{
    const qint64 k = number.k;
    qint64 q = number.n;
    qint64 p = 0;
    QList<Pick> picks;
    picks.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        const qint64 m = entry.values.size();
        qint64 index = 0;
        if (!entry.reserved) {
            // Entries early in the order change their pick more slowly than later ones.
            const qint64 qOld = q;
            q = qOld / m;
            if (q != 0) {
                p = k % q != 0 ? k / q : (k - 1) / q;
                if (p > m - 1)
                    p = (p - 1) % m;
            } else if (qOld != 0) {
                p = k - 1;
            }
            if (p > m - 1)
                p = 1;
            // An entry without options has only its own text to give.
            index = std::clamp<qint64>(p, 0, m - 1);
        }
        picks.append({ &entry, qint32(index) });
    }
    return picks;
}

QList<qint32> SpunArticleBuilder::picks(const ArticleNumber& number) const
{
    QList<qint32> indexes;
    for (const Pick& pick : choose(number))
        indexes.append(pick.index);
    return indexes;
}

// Puts each option in place of its range. A range that ends in a punctuation mark gives that
// mark back to the text after it; the blanks around a range stay.
QString SpunArticleBuilder::splice(const QList<Pick>& picks) const
{
    const QString& a = m_article;
    const qsizetype length = a.size();
    QString out;
    out.reserve(length + length / 4);
    qsizetype cursor = 1;
    for (const Pick& pick : picks) {
        const qsizetype s = pick.entry->range.first;
        const qsizetype e = pick.entry->range.second;
        // A range that overlaps text already replaced, or runs backwards, would repeat text.
        if (s < cursor || e < s)
            continue;
        out += QStringView(a).mid(cursor - 1, std::min(s, length + 1) - cursor);
        QString range = s <= length ? a.mid(s - 1, e - s + 1) : QString();
        // The text goes on after the range, or at its last character when that is a mark.
        const qsizetype last = s + range.size() - 1;
        cursor = range.isEmpty() ? std::min(e, length + 1) : isAsciiPunctuation(range.back()) ? last : last + 1;
        if (!range.isEmpty() && isDroppedEnding(range.back()))
            range.chop(1);
        const QString word = range.trimmed();
        if (!word.isEmpty()) {
            const qsizetype lead = range.indexOf(word);
            range = range.left(lead) + pick.entry->values.at(pick.index).trimmed() + range.mid(lead + word.size());
        }
        out += range;
    }
    out += QStringView(a).mid(cursor - 1);
    return out;
}

QString SpunArticleBuilder::build(const ArticleNumber& number) const
{
    if (m_storeEmpty || m_entries.isEmpty())
        return m_article;
    return splice(choose(number));
}

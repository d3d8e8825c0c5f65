#include "spinner/SpunArticle.h"

#include "spinner/ReservedKeywords.h"
#include "spinner/WordForm.h"

#include <QSet>

#include <algorithm>
#include <numeric>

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

// The indexes of the values that read differently once trimmed, letter case aside: a value that
// reads as the occurrence itself, or as an earlier value, would repeat an article.
QList<qint32> distinctChoices(const QStringList& values)
{
    QList<qint32> choices;
    QSet<QString> seen;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString folded = values.at(i).trimmed().toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            choices.append(qint32(i));
        }
    }
    return choices;
}

// A fixed scramble of (article, entry) for the entries whose picks need not tell articles apart.
quint64 mixed(quint64 k, quint64 entry)
{
    quint64 z = k * 0x9E3779B97F4A7C15ull + entry * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A step through 1..m that is coprime with m, near m times the golden ratio's fraction, so that
// neighbouring articles land far apart.
qint64 spreadingStep(qint64 m)
{
    qint64 step = std::max<qint64>(1, qint64(double(m) * 0.6180339887498949));
    while (std::gcd(step, m) != 1)
        ++step;
    return step;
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
    , m_mode(mode)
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
        const bool isReserved = reserved.contains(values.first());
        m_entries.append(
            { ranges.at(i), values, isReserved, isReserved ? QList<qint32> { 0 } : distinctChoices(values) });
    }
    m_varying = varyingEntries();
}

// The entries whose pick changes the text: not reserved, with a second reading, and placed by
// the splice.
QList<qsizetype> SpunArticleBuilder::varyingEntries() const
{
    QList<qsizetype> varying;
    qsizetype cursor = 1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Placement place = placed(m_entries.at(i).range, cursor);
        if (place.skipped)
            continue;
        cursor = place.cursor;
        if (!place.word.isEmpty() && m_entries.at(i).choices.size() > 1)
            varying.append(i);
    }
    return varying;
}

qint64 SpunArticleBuilder::distinctArticles(qint64 limit) const
{
    qint64 all = 1;
    for (const qsizetype i : m_varying) {
        all *= m_entries.at(i).choices.size();
        if (all > limit)
            return limit;
    }
    return all - 1; // the spinner's own article is not one of them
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

// All-words spins: article K is the K-th of a fixed walk through the readings of the first
// entries, enough of them to give N articles, with a step that changes most of them from one
// article to the next; the source's own reading (all zeros) is never reached. The picks of the
// other entries are scrambled from K, so every part of the text changes between neighbours.
QList<SpunArticleBuilder::Pick> SpunArticleBuilder::chooseSpread(const ArticleNumber& number) const
{
    QList<Pick> picks;
    picks.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        picks.append({ &entry, 0 });
    const QList<qsizetype>& varying = m_varying;
    qsizetype walked = 0;
    qint64 readings = 1;
    while (walked < varying.size() && readings <= number.n) {
        readings *= m_entries.at(varying.at(walked)).choices.size();
        ++walked;
    }
    if (readings < 2)
        return picks;
    const qint64 m = readings - 1;
    // The walk starts a third of the way in, so that the first article already changes many words.
    const qint64 start = qint64(double(m) * 0.3819660112501051);
    qint64 x = qint64((__int128(((number.k - 1) % m + m) % m) * spreadingStep(m) + start) % m) + 1;
    for (qsizetype j = 0; j < varying.size(); ++j) {
        const Entry& entry = m_entries.at(varying.at(j));
        const qint64 count = entry.choices.size();
        qint64 digit;
        if (j < walked) {
            digit = x % count;
            x /= count;
        } else {
            digit = qint64(mixed(quint64(number.k), quint64(j)) % quint64(count));
        }
        picks[varying.at(j)].index = entry.choices.at(digit);
    }
    return picks;
}

QList<SpunArticleBuilder::Pick> SpunArticleBuilder::choose(const ArticleNumber& number) const
{
    if (m_mode == SpinMode::AllWords)
        return chooseSpread(number);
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

// Where an entry's range goes in the article when the text before it was copied up to
// `cursor`: a range that overlaps text already replaced, or runs backwards, is skipped, as it
// would repeat text. A range that ends in a punctuation mark gives that mark back to the text
// after it.
SpunArticleBuilder::Placement SpunArticleBuilder::placed(const KeyNumbers& range, qsizetype cursor) const
{
    const QString& a = m_article;
    const qsizetype length = a.size();
    const qsizetype s = range.first;
    const qsizetype e = range.second;
    Placement place;
    if (s < cursor || e < s) {
        place.skipped = true;
        return place;
    }
    place.before = QStringView(a).mid(cursor - 1, std::min(s, length + 1) - cursor).toString();
    place.text = s <= length ? a.mid(s - 1, e - s + 1) : QString();
    // The text goes on after the range, or at its last character when that is a mark.
    const qsizetype last = s + place.text.size() - 1;
    place.cursor = place.text.isEmpty()         ? std::min(e, length + 1)
        : isAsciiPunctuation(place.text.back()) ? last
                                                : last + 1;
    if (!place.text.isEmpty() && isDroppedEnding(place.text.back()))
        place.text.chop(1);
    place.word = place.text.trimmed();
    return place;
}

// Puts each option in place of its range; the blanks around a range stay.
QString SpunArticleBuilder::splice(const QList<Pick>& picks) const
{
    QString out;
    out.reserve(m_article.size() + m_article.size() / 4);
    qsizetype cursor = 1;
    for (const Pick& pick : picks) {
        const Placement place = placed(pick.entry->range, cursor);
        if (place.skipped)
            continue;
        cursor = place.cursor;
        out += place.before;
        if (place.word.isEmpty()) {
            out += place.text;
            continue;
        }
        // The option takes the word's capitals, and an "a" or "an" before it is made to fit it.
        const qsizetype lead = place.text.indexOf(place.word);
        const QString option = WordForm::matchCase(place.word, pick.entry->values.at(pick.index).trimmed());
        out += place.text.left(lead);
        WordForm::fitArticle(out, option);
        out += option + place.text.mid(lead + place.word.size());
    }
    out += QStringView(m_article).mid(cursor - 1);
    return out;
}

QString SpunArticleBuilder::build(const ArticleNumber& number) const
{
    if (m_storeEmpty || m_entries.isEmpty())
        return m_article;
    return splice(choose(number));
}

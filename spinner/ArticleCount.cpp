/*
 * Counts the articles a spin can produce from the replacement store. Each entry's number of values
 * is multiplied into the count, skipping reserved occurrences when reserved keywords are set. The
 * count is then divided back for entries beginning within another entry's range and capped at
 * PossibleArticles::cap, with the uncapped figure kept apart.
 */
#include "spinner/ArticleCount.h"

#include "spinner/ReservedKeywords.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace {

struct CountedEntry {
    QString key;
    KeyNumbers numbers;
    qint32 valueCount;
    bool reserved;
};

QList<CountedEntry> countedEntries(const ReplacementSnapshot& store, const ReservedKeywords& reserved)
{
    QList<CountedEntry> entries;
    for (const QString& key : store.keys()) {
        const QStringList values = store.values(key);
        // The first value is the occurrence's own text, so reserved status is judged on it. An
        // entry without values counts 0 and is not reserved.
        const QString occurrence = values.isEmpty() ? QString() : values.first();
        entries.append({ key, KeyNumbers::parse(key), qint32(values.size()), reserved.contains(occurrence) });
    }
    return entries;
}

// A product that would not fit the count is left out; the count keeps its value.
void multiply(qint32& count, qint32 factor)
{
    // The product is formed in 64 bits: 50000 × 50000 does not fit in qint32, so the count stays
    // 50000.
    const qint64 product = qint64(count) * factor;
    if (product >= std::numeric_limits<qint32>::min() && product <= std::numeric_limits<qint32>::max())
        count = qint32(product);
}

qint32 product(const QList<CountedEntry>& entries, const ReservedKeywords& reserved)
{
    qint32 count = 1;
    for (const CountedEntry& entry : entries) {
        if (reserved.isSet()) {
            // With reserved keywords every entry is gone through: there is no early stop.
            if (!entry.reserved)
                multiply(count, entry.valueCount);
        } else {
            // The cap is checked before each multiplication: with 200 and then 60 values, 12000
            // exceeds 10000 and later entries are not multiplied in.
            if (count > PossibleArticles::cap)
                break;
            multiply(count, entry.valueCount);
        }
    }
    return count;
}

// Divides in floating point and rounds halves to the even neighbour: 10 / 4 gives 2.
void divide(qint32& count, qint32 divisor)
{
    if (divisor == 0)
        throw SpinError(QStringLiteral("An entry of the replacement store has no values."));
    // 14 / 4 = 3.5 gives 4. An entry with zero values has already made the product 0, and here it
    // throws.
    count = qint32(std::nearbyint(double(count) / divisor));
}

bool beginsWithin(const KeyNumbers& j, const KeyNumbers& i)
{
    return j.first >= i.first && j.first <= i.second;
}

void correctOverlaps(qint32& count, const QList<CountedEntry>& entries, SpinMode mode)
{
    QSet<QString> dividedOut;
    for (const CountedEntry& i : entries) {
        for (const CountedEntry& j : entries) {
            const bool sameRange = j.numbers.first == i.numbers.first && j.numbers.second == i.numbers.second;
            // Pairs are ordered: j counts when it starts between i's first and second position,
            // inclusive, and has a range different from i's.
            if (sameRange || !beginsWithin(j.numbers, i.numbers))
                continue;
            if (mode == SpinMode::SelectionsOnly) {
                // In SelectionsOnly mode the count is divided by i's number of values once for
                // every such j.
                divide(count, i.valueCount);
                continue;
            }
            const bool jNotShorter = j.numbers.first == i.numbers.first
                && j.numbers.second - j.numbers.first >= i.numbers.second - i.numbers.first;
            // In AllWords mode each j is divided out at most once across all i. It is not divided
            // out when it starts with i and is at least as long, or when it is reserved. For
            // example, i = 5_11 and j = 8_14 with 2 values turn 6 into 3.
            if (dividedOut.contains(j.key) || jNotShorter || j.reserved)
                continue;
            divide(count, j.valueCount);
            dividedOut.insert(j.key);
        }
    }
}

} // namespace

PossibleArticles countPossibleArticles(
    const ReplacementSnapshot& store, const ReservedKeywords& reserved, SpinMode mode)
{
    const QList<CountedEntry> entries = countedEntries(store, reserved);
    qint32 count = product(entries, reserved);
    correctOverlaps(count, entries, mode);

    PossibleArticles result;
    result.shown = count;
    // Only a count above the cap fills aboveCap; otherwise aboveCap stays empty and shown holds
    // the count itself.
    if (count > PossibleArticles::cap) {
        result.aboveCap = count;
        result.shown = PossibleArticles::cap;
    }
    return result;
}
